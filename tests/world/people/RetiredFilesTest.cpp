/*
 * Takes players, managers and staff through retirement and back. Retiring writes a person's record
 * to a file in the game folder and marks the table entry; a later lookup by identifier finds that
 * mark and reads the record into a ring of cache slots. Tests that imitate loading a saved game
 * free those caches, replace the root and run the load passes, which rebuild the entries from the
 * files left behind. The passes must leave living people alone and stop at a damaged record.
 */
#include "PeopleTestSupport.h"

#include <set>

namespace people_test {
namespace {

// Keeps the living players a test creates and deletes them at the end. A player who retires has to
// leave m_owned, because retiring destroys him and TearDown would delete him a second time.
class RetiredFilesTest : public PeopleWorld {
protected:
    // A registered player; the root's tables find him until he retires.
    CPlayerDatabase* AddPlayer(uint32_t id)
    {
        // Nothing else registers the player: the constructor enters him in the current root under
        // the identifier in the image, so a root must exist before this call.
        ByteStream stream(MakePlayerImage(id));
        auto* player = new CPlayerDatabase(stream.reader(), nullptr, nullptr, nullptr, false);
        // A fatal ASSERT is only possible in a function returning void, so this helper uses
        // EXPECT.
        EXPECT_TRUE(player->IsLoaded());
        m_owned.push_back(player);
        return player;
    }
    void Retire(uint32_t id)
    {
        // The pointer is copied first because retiring sets pPlayer in the entry to null.
        // Afterwards it serves only as an address to look for in m_owned and must not be followed.
        CPlayerDatabase* player = m_handler->Identifiers().GetPlayerInformation(id)->pPlayer;
        // A failure here leaves only this helper, not the calling test; the player then stays in
        // m_owned and is still freed.
        ASSERT_TRUE(m_handler->Retired().SavePlayerRetired(m_handler->Identifiers().GetPlayerInformation(id))) << id;
        std::erase(m_owned, player);  // destroyed by retiring
    }
    void TearDown() override
    {
        // The players go before the base class is torn down, while the root they registered with
        // is still there.
        for (CPlayerDatabase* player : m_owned)
            delete player;
        PeopleWorld::TearDown();
    }
    std::vector<CPlayerDatabase*> m_owned;
};

TEST_F(RetiredFilesTest, RetiredPlayersAreReloadedThroughARingOfTen)
{
    for (uint32_t id = 1; id <= 11; ++id)
        AddPlayer(id);
    // Read before retiring, so the later comparison shows that the retired bit is added and the
    // other flags are kept.
    const uint32_t flags = m_handler->Identifiers().GetPlayerInformation(3)->dwFlags;
    for (uint32_t id = 1; id <= 11; ++id)
        Retire(id);
    EXPECT_EQ(m_handler->Identifiers().GetPlayersInTable(), 0);
    EXPECT_EQ(m_handler->Retired().GetRetiredPlayerCount(), 11);
    // Each retired player takes 24 bytes, appended in the order of retiring. Player 3 is the third
    // record and so starts at 2 * 24 = 48.
    EXPECT_EQ(ReadFileBytes("temp.rtp").size(), 11u * 24);
    const LPITEMPLAYERINFORMATION entry = m_handler->Identifiers().GetPlayerInformation(3);
    EXPECT_EQ(entry->dwFlags, flags | PLAYERINFO_RETIRED);
    EXPECT_EQ(entry->pPlayer, nullptr);
    EXPECT_EQ(entry->dwRetiredPosition, 2u * 24);

    std::vector<CPlayerDatabase*> reloaded;
    for (uint32_t id = 1; id <= 11; ++id) {
        CPlayerDatabase* player = m_handler->GetPlayerFromID(id);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->m_idPerson, id);
        EXPECT_STREQ(player->GetShortName(), "B. Colwen");
        EXPECT_EQ(player->GetSeasonStarts(), 0);
        EXPECT_TRUE(player->IsRetired());
        // These pointers belong to the cache. After the eleventh reload reloaded[0] points to a
        // destroyed player, so only the later ones may be followed.
        reloaded.push_back(player);
    }
    EXPECT_TRUE(Logged("CDatabaseHandler::GetPlayerFromID - Loading retired player"));
    EXPECT_TRUE(Logged("CPlayerDatabase *CDatabaseHandler::LoadPlayerRetired(LPITEMPLAYERINFORMATION pPlayerInfo)"));
    // The eleventh reload took the slot of the first and destroyed it; the
    // second to the eleventh are the ten the ring holds.
    std::set<uint32_t> held;
    // Collecting identifiers in a set also catches a player held twice, since the size would then
    // fall below 10.
    for (int slot = 0; slot < RETIRED_CACHE_SLOTS; ++slot) {
        ASSERT_NE(m_handler->Retired().GetRetiredPlayerCacheSlot(slot), nullptr);
        held.insert(m_handler->Retired().GetRetiredPlayerCacheSlot(slot)->m_idPerson);
    }
    EXPECT_EQ(held.count(1), 0u);
    EXPECT_EQ(held.size(), 10u);
    EXPECT_EQ(reloaded[9]->m_idPerson, 10u);  // the tenth is still valid
    // Filling starts at slot 1, so player 10 lands in slot 0 and player 11 comes round to slot 1,
    // where player 1 was.
    EXPECT_EQ(m_handler->Retired().GetRetiredPlayerCacheSlot(1), reloaded[10]);
}

TEST_F(RetiredFilesTest, YouthEntriesAreNotRetired)
{
    ITEMPLAYERINFORMATION youth;
    youth.dwFlags = PLAYERINFO_YOUTH;
    // The refusal comes before anything is written, so the file is not even created.
    EXPECT_FALSE(m_handler->Retired().SavePlayerRetired(&youth));
    EXPECT_TRUE(Logged("SavePlayerRetired(LPITEMPLAYERINFORMATION pPlayerInfo) - Trying to save a retired youhtplayer"));
    EXPECT_FALSE(std::filesystem::exists("temp.rtp"));
}

TEST_F(RetiredFilesTest, RetiredManagersAndStaffComeBackAsTheyLeft)
{
    const Bytes managerImage = MakeManagerImage(3);
    ByteStream managerStream(managerImage);
    auto* manager = new CManagerDatabase(managerStream.reader(), nullptr, false);
    ASSERT_TRUE(manager->IsLoaded());
    ASSERT_TRUE(m_handler->RetireManager(3));
    EXPECT_EQ(m_handler->Identifiers().GetManagerState(3), MANAGERSTATE_RETIRED);
    EXPECT_EQ(m_handler->Retired().GetRetiredManagerCount(), 1);
    EXPECT_FALSE(m_handler->RetireManager(3));  // already on file

    CManagerDatabase* first = m_handler->GetManagerFromID(3);
    CManagerDatabase* second = m_handler->GetManagerFromID(3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each lookup of a retired manager builds another object, so callers have to compare
    // identifiers, not pointers.
    EXPECT_NE(first, second);  // no search of the cache: two slots
    EXPECT_EQ(m_handler->Retired().GetRetiredManagerCacheSlot(1), first);
    EXPECT_EQ(m_handler->Retired().GetRetiredManagerCacheSlot(2), second);
    Bytes expected = managerImage;
    // Byte 46 of the manager's form holds the state flags. The retired bit is the only difference
    // allowed between the record that left and the one that came back.
    expected[46] |= MANAGER_FLAG_RETIRED;
    EXPECT_EQ(SaveToBytes(*first, &CManagerDatabase::Save), expected);
    EXPECT_TRUE(first->m_byStateFlags & MANAGER_FLAG_RETIRED);

    const Bytes staffImage = MakeStaffImage(5);
    ByteStream staffStream(staffImage);
    auto* staff = new CStaffDatabase(staffStream.reader(), nullptr, false);
    ASSERT_TRUE(staff->IsLoaded());
    ASSERT_TRUE(m_handler->RetireStaff(5));
    EXPECT_EQ(m_handler->Identifiers().GetStaffInformation(5)->dwFlags, STAFFINFO_RETIRED);
    CStaffDatabase* back = m_handler->GetStaffFromID(5);
    ASSERT_NE(back, nullptr);
    // A staff record returns unchanged: its retired mark is kept in the table entry, not in the
    // saved form.
    EXPECT_EQ(SaveToBytes(*back, &CStaffDatabase::Save), staffImage);

    // The weekly check retires a member older than 65 and keeps a younger one.
    ByteStream oldStream(MakeStaffImage(6));
    auto* old = new CStaffDatabase(oldStream.reader(), nullptr, false);
    old->m_DateOfBirth = {1935, 7, 31};  // 66 on the game date
    EXPECT_TRUE(old->WeeklyAgeCheck());
    EXPECT_EQ(m_handler->Identifiers().GetStaffInformation(6)->dwFlags, STAFFINFO_RETIRED);
    ByteStream youngStream(MakeStaffImage(7));
    auto* young = new CStaffDatabase(youngStream.reader(), nullptr, false);
    // The two birthdays lie either side of the limit: with 31 July giving 66 and 2 August giving
    // 65, the game date is 31 July or 1 August 2001.
    young->m_DateOfBirth = {1935, 8, 2};  // 65 on the game date
    EXPECT_FALSE(young->WeeklyAgeCheck());
    EXPECT_EQ(m_handler->GetStaffFromID(7), young);

    // Without the file nothing comes back.
    std::filesystem::remove("temp.rts");
    // Member 5 was reloaded above, yet the lookup fails once the file is gone, because it reads
    // the file each time.
    EXPECT_EQ(m_handler->GetStaffFromID(5), nullptr);
    EXPECT_EQ(m_handler->LoadRetiredManager(77), nullptr);
}

TEST_F(RetiredFilesTest, FilePassesEnterEveryRetiredRecordAfterALoad)
{
    for (uint32_t id = 1; id <= 4; ++id) {
        AddPlayer(id);
        Retire(id);
    }
    for (uint16_t id = 1; id <= 3; ++id) {
        ByteStream stream(MakeManagerImage(id));
        // The pointer is not kept: the constructor registers the manager, and RetireManager finds
        // him by identifier.
        new CManagerDatabase(stream.reader(), nullptr, false);
        ASSERT_TRUE(m_handler->RetireManager(id));
        ByteStream staffStream(MakeStaffImage(id));
        new CStaffDatabase(staffStream.reader(), nullptr, false);
        ASSERT_TRUE(m_handler->RetireStaff(id));
    }

    // A fresh root in the same game folder, as after loading a saved game.
    m_handler->Retired().FreeRetiredCaches();
    // The old root is destroyed before the new one is built. Assigning make_unique directly would
    // build the second while the first still existed.
    m_handler.reset();
    m_handler = std::make_unique<CDatabaseHandler>();
    // Stands for 500 players already known; the pass adds the four on file, which gives 504.
    m_handler->Identifiers().SetPlayerCount(500);
    EXPECT_TRUE(m_handler->Retired().LoadRetiredPlayers());
    EXPECT_TRUE(m_handler->Retired().LoadRetiredManagers());
    EXPECT_TRUE(m_handler->Retired().LoadRetiredStaff());
    EXPECT_EQ(m_handler->Identifiers().GetPlayerCount(), 504);
    EXPECT_EQ(m_handler->Retired().GetRetiredPlayerCount(), 4);
    // The pass makes entries only. No player object exists until a lookup asks for one.
    EXPECT_EQ(m_handler->Identifiers().GetPlayersInTable(), 0);
    // The highest identifier on file is 3, so the next one handed out is 4 and cannot clash with a
    // retired manager.
    EXPECT_EQ(m_handler->Identifiers().GetNextManagerID(), 4);
    EXPECT_EQ(m_handler->Retired().GetRetiredManagerCount(), 3);
    EXPECT_EQ(m_handler->Identifiers().GetNextStaffID(), 4);
    EXPECT_EQ(m_handler->Retired().GetRetiredStaffCount(), 3);
    EXPECT_EQ(m_handler->Identifiers().GetPlayerInformation(3)->dwRetiredPosition, 2u * 24);
    EXPECT_EQ(m_handler->Identifiers().GetManagerState(2), MANAGERSTATE_RETIRED);
    CPlayerDatabase* player = m_handler->GetPlayerFromID(3);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->m_idPerson, 3u);
    CManagerDatabase* manager = m_handler->GetManagerFromID(3);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetId(), 3);
    CStaffDatabase* staff = m_handler->GetStaffFromID(2);
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->GetId(), 2);
}

TEST_F(RetiredFilesTest, ARetiredRecordWithALivingIdentifierIsRefusedAndTheLivingStay)
{
    // One game retires player 1, manager 2 and staff member 3 ...
    AddPlayer(1);
    Retire(1);
    ByteStream oldManager(MakeManagerImage(2));
    new CManagerDatabase(oldManager.reader(), nullptr, false);
    ASSERT_TRUE(m_handler->RetireManager(2));
    ByteStream oldStaff(MakeStaffImage(3));
    new CStaffDatabase(oldStaff.reader(), nullptr, false);
    ASSERT_TRUE(m_handler->RetireStaff(3));

    // ... and another, whose living people carry the same identifiers, finds its files.
    m_handler->Retired().FreeRetiredCaches();
    m_handler.reset();
    m_handler = std::make_unique<CDatabaseHandler>();
    // The living people must be registered before the passes run, or there would be no clash to
    // refuse.
    CPlayerDatabase* player = AddPlayer(1);
    ByteStream managerStream(MakeManagerImage(2));
    auto* manager = new CManagerDatabase(managerStream.reader(), nullptr, false);
    ByteStream staffStream(MakeStaffImage(3));
    auto* staff = new CStaffDatabase(staffStream.reader(), nullptr, false);

    EXPECT_FALSE(m_handler->Retired().LoadRetiredPlayers());
    EXPECT_FALSE(m_handler->Retired().LoadRetiredManagers());
    EXPECT_FALSE(m_handler->Retired().LoadRetiredStaff());
    // The same pointers come back, so the refused records did not overwrite the living entries.
    EXPECT_EQ(m_handler->GetPlayerFromID(1), player);
    EXPECT_EQ(m_handler->GetManagerFromID(2), manager);
    EXPECT_EQ(m_handler->GetStaffFromID(3), staff);
    EXPECT_EQ(m_handler->Retired().GetRetiredPlayerCount(), 0);
    EXPECT_EQ(m_handler->Retired().GetRetiredManagerCount(), 0);
    EXPECT_EQ(m_handler->Retired().GetRetiredStaffCount(), 0);
    delete manager;  // a manager outside club and pool is nobody's to free
}

TEST_F(RetiredFilesTest, ADamagedRetiredFileStopsThePassAtTheDamage)
{
    for (uint32_t id = 1; id <= 2; ++id) {
        AddPlayer(id);
        Retire(id);
    }
    struct Case {
        const char* what;
        Bytes tail;
    };
    // A full 24-byte record, zero but for the identifier at byte 12 and the position at byte 21.
    // Its length is right, so only a check of its contents can refuse it.
    Bytes badPosition(24, 0);
    Put32(badPosition, 12, 9);  // player 9 ...
    Put8(badPosition, 21, 7);   // ... in position 7
    const Case cases[] = {{"a record cut short", Bytes(10, 0)}, {"a damaged record", badPosition}};
    // Read once before the loop, so each case adds its tail to the two good records and not to the
    // damage of the case before.
    const Bytes good = ReadFileBytes("temp.rtp");
    for (const Case& c : cases) {
        Bytes file = good;
        file.insert(file.end(), c.tail.begin(), c.tail.end());
        FILE* out = std::fopen("temp.rtp", "wb");
        std::fwrite(file.data(), 1, file.size(), out);
        std::fclose(out);

        m_handler->Retired().FreeRetiredCaches();
        m_handler.reset();
        m_handler = std::make_unique<CDatabaseHandler>();
        EXPECT_FALSE(m_handler->Retired().LoadRetiredPlayers()) << c.what;
        // The pass reports failure but keeps what it read before the damage: players 1 and 2 stay
        // entered.
        EXPECT_EQ(m_handler->Identifiers().GetPlayerCount(), 2) << c.what;
        EXPECT_NE(m_handler->Identifiers().GetPlayerInformation(2), nullptr) << c.what;
        EXPECT_EQ(m_handler->Identifiers().GetPlayerInformation(9), nullptr) << c.what;
    }
}

}  // namespace
}  // namespace people_test
