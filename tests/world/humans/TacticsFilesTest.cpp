// The run-wide lists of formation and set-piece files.
#include "../root/GameTree.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CTacticsFileManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;

// A working folder whose Data\Tactics is the shipped one and whose
// Data\Saves is its own.
class TacticsFolder : public ::testing::Test {
protected:
    // The lists are shared by the whole run and read through relative paths. The new folder
    // therefore becomes the current one first, and lists left by an earlier test are dropped, so
    // that the next manager reads this folder.
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char szTemplate[] = "/tmp/brellox_tactics_XXXXXX";
        m_path = mkdtemp(szTemplate);
        fs::create_directories(m_path / "Data" / "Saves");
        fs::create_directory_symlink(fs::path(BRELLOX_GAME_DIR) / "Data" / "Tactics", m_path / "Data" / "Tactics");
        m_pCurrent = std::make_unique<CurrentFolder>(m_path);
        CTacticsFileManager::Shutdown();
    }
    // The lists go first, then the hold on the current folder, and only then the folder itself.
    // remove_all deletes the link to the shipped tactics but does not follow it, so the shipped
    // files stay.
    void TearDown() override
    {
        CTacticsFileManager::Shutdown();
        m_pCurrent.reset();
        fs::remove_all(m_path);
    }
    // A club formation file whose places have the given roles.
    static void WriteFormation(const std::string& name, uint16_t wMagic, uint16_t wVersion, uint8_t byRoleBase)
    {
        std::ofstream out("Data/Saves/" + name, std::ios::binary);
        // Words are written low byte first, whatever the machine's own order.
        auto u16 = [&](uint16_t w) { out.put(static_cast<char>(w & 0xFF)).put(static_cast<char>(w >> 8)); };
        u16(wMagic);
        u16(wVersion);
        // Each place takes six bytes: two words, the role and a zero. With a role base of 20,
        // place 3 gets 103, 203 and role 23, so a shifted read shows at once.
        for (int i = 0; i < SAVEGAME_LINEUP; ++i) {
            u16(static_cast<uint16_t>(100 + i));
            u16(static_cast<uint16_t>(200 + i));
            out.put(static_cast<char>(byRoleBase + i)).put(0);
        }
    }
    // A list that was not built counts as -1, which keeps it apart from an empty one.
    static int Count(const CXList* pList) { return pList ? pList->GetCount() : -1; }

    fs::path m_path;
    std::unique_ptr<CurrentFolder> m_pCurrent;
};

TEST_F(TacticsFolder, ListsShippedAndClubFormationsWithTheirRoles)
{
    // The role bases 20, 40 and 60 lie far enough apart that no two files share a role, so a
    // record filled from the wrong file would be noticed.
    WriteFormation("my.tactic.ct", FORMATION_FILE_MAGIC, FORMATION_FILE_VERSION, 20);
    WriteFormation("oddmagic.ct", 1234, FORMATION_FILE_VERSION, 40);
    WriteFormation("newer.ct", FORMATION_FILE_MAGIC, 262, 60);
    // The capture starts before the manager is made, because making it builds the lists and reads
    // the files.
    LogCapture log;
    CTacticsFileManager manager;
    ASSERT_TRUE(CTacticsFileManager::AreListsBuilt());
    const CXList* pList = CTacticsFileManager::GetFormations();
    // Six shipped and three club files: the one with the unsupported version is listed too, only
    // without its roles.
    ASSERT_EQ(Count(pList), 6 + 3);
    EXPECT_EQ(CTacticsFileManager::GetBuiltInFormationCount(), 6);
    // The shipped formations come first and in this fixed order, which is not alphabetical.
    const char* const apszOrder[] = {"4-4-2", "4-2-4", "5-3-2", "4-3-3", "3-5-2", "3-4-3"};
    for (int i = 0; i < 6; ++i) {
        const auto* p = static_cast<const FORMATIONRECORD*>(pList->GetAt(i)->pData);
        EXPECT_STREQ(p->szName, apszOrder[i]);
        EXPECT_EQ(p->byShipped, 1);
    }

    // A shipped formation's roles are those of its file.
    FORMATIONDATA shipped;
    ASSERT_TRUE(CSaveGame::ReadFormationFile("Data\\Tactics\\4-4-2.pdt", shipped));
    const FORMATIONRECORD* p442 = CTacticsFileManager::FindFormation("4-4-2");
    ASSERT_NE(p442, nullptr);
    for (int i = 0; i < SAVEGAME_LINEUP; ++i)
        EXPECT_EQ(p442->aEntries[i].byOrder, shipped.aEntries[i].byOrder) << "place " << i;
    EXPECT_EQ(CTacticsFileManager::FindFormationByRoles(shipped.aEntries), p442);

    // Named up to the first dot; a wrong magic still reads, a wrong version does not.
    const FORMATIONRECORD* pMy = CTacticsFileManager::FindFormation("MY");
    // The name was asked for in capitals, so the search ignores case, while the record keeps the
    // spelling of the file.
    ASSERT_NE(pMy, nullptr);
    EXPECT_STREQ(pMy->szName, "my");
    EXPECT_EQ(pMy->byShipped, 0);
    EXPECT_EQ(pMy->aEntries[3].byOrder, 23);
    EXPECT_EQ(pMy->aEntries[3].wX, 103);
    const FORMATIONRECORD* pOdd = CTacticsFileManager::FindFormation("oddmagic");
    ASSERT_NE(pOdd, nullptr);
    EXPECT_EQ(pOdd->aEntries[0].byOrder, 40);
    const FORMATIONRECORD* pNewer = CTacticsFileManager::FindFormation("newer");
    ASSERT_NE(pNewer, nullptr);
    // The file holds role 60 for this place. Zero shows that nothing was taken from it after its
    // version was refused.
    EXPECT_EQ(pNewer->aEntries[0].byOrder, 0);
    EXPECT_TRUE(log.Contains("[CSaveGame::GetPresetRoles] This is not a valid Formation Data file!"));
    EXPECT_TRUE(log.Contains("[CSaveGame::GetPresetRoles] Unsupported File Format!"));

    char szPath[80];
    // The path is put together from the record's short name. The record read from my.tactic.ct
    // therefore points to my.ct, a file that is not there.
    CTacticsFileManager::GetFormationPath(pMy, szPath, sizeof szPath);
    EXPECT_STREQ(szPath, "Data\\Saves\\my.ct");
    CTacticsFileManager::GetFormationPath(p442, szPath, sizeof szPath);
    EXPECT_STREQ(szPath, "Data\\Tactics\\4-4-2.pdt");
    // my.tactic.ct is not my.ct; a shipped record always counts as present.
    EXPECT_FALSE(CTacticsFileManager::FormationFileExists(pMy));
    EXPECT_TRUE(CTacticsFileManager::FormationFileExists(CTacticsFileManager::FindFormation("3-4-3")));
    EXPECT_TRUE(CTacticsFileManager::FormationFileExists(pOdd));
}

// Covers free kick and corner sets side by side, then what a removal or an addition means for
// lists that outlive any one manager.
TEST_F(TacticsFolder, SetListsStartWithNoneAndFindAddRemoveByName)
{
    std::ofstream("Data/Saves/Attack.frk") << "x";
    // The odd capitals in the ending check that endings are matched without regard to case. The
    // .txt file below must appear in neither list.
    std::ofstream("Data/Saves/near.post.Crn") << "x";
    std::ofstream("Data/Saves/ignored.txt") << "x";
    CTacticsFileManager manager;
    // One file each and the built-in "None" make two.
    ASSERT_EQ(Count(CTacticsFileManager::GetFreeKickSets()), 2);
    ASSERT_EQ(Count(CTacticsFileManager::GetCornerSets()), 2);
    const auto* pNone = static_cast<const SETPIECERECORD*>(CTacticsFileManager::GetFreeKickSets()->GetHead()->pData);
    EXPECT_STREQ(pNone->szName, "None");
    EXPECT_EQ(pNone->byBuiltIn, 1);
    ASSERT_NE(CTacticsFileManager::FindFreeKickSet("attack"), nullptr);
    ASSERT_NE(CTacticsFileManager::FindCornerSet("NEAR"), nullptr);
    // The set is known only by the part before the first dot, so the longer name finds nothing.
    EXPECT_EQ(CTacticsFileManager::FindCornerSet("near.post"), nullptr);

    // Get-or-add finds before it adds; remove takes the first match only.
    SETPIECERECORD* pAttack = CTacticsFileManager::FindFreeKickSet("Attack");
    // The same pointer must come back: a second record under another spelling would leave two sets
    // for one file.
    EXPECT_EQ(CTacticsFileManager::GetOrAddFreeKickSet("ATTACK"), pAttack);
    SETPIECERECORD* pNew = CTacticsFileManager::GetOrAddCornerSet("Short");
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->byBuiltIn, 0);
    EXPECT_EQ(Count(CTacticsFileManager::GetCornerSets()), 3);
    CTacticsFileManager::RemoveCornerSet("short");
    // Removing an unknown name changes nothing, so the count goes from three back to two and no
    // further.
    CTacticsFileManager::RemoveCornerSet("nothing");
    EXPECT_EQ(Count(CTacticsFileManager::GetCornerSets()), 2);
    CTacticsFileManager::RemoveFreeKickSet("attack");
    EXPECT_EQ(CTacticsFileManager::FindFreeKickSet("Attack"), nullptr);

    // A removed shipped formation stays gone for the run, even for a second manager.
    CTacticsFileManager::RemoveFormation("4-2-4");
    CTacticsFileManager second;
    EXPECT_EQ(CTacticsFileManager::FindFormation("4-2-4"), nullptr);
    // Six shipped less the one removed. This test writes no club formations, so nothing else is
    // listed.
    EXPECT_EQ(Count(CTacticsFileManager::GetFormations()), 5);
    FORMATIONRECORD* pAdded = CTacticsFileManager::GetOrAddFormation("Diamond");
    ASSERT_NE(pAdded, nullptr);
    EXPECT_EQ(pAdded->byShipped, 0);
    EXPECT_EQ(CTacticsFileManager::GetOrAddFormation("diamond"), pAdded);
    // A fresh run reads the folders again.
    CTacticsFileManager::Shutdown();
    // After the shutdown the list pointers are null and records found earlier, such as pAdded,
    // must not be used any more.
    EXPECT_FALSE(CTacticsFileManager::AreListsBuilt());
    EXPECT_EQ(CTacticsFileManager::GetFormations(), nullptr);
    CTacticsFileManager third;
    EXPECT_NE(CTacticsFileManager::FindFormation("4-2-4"), nullptr);
    // Diamond was added in memory only. With no file behind it, reading the folders again cannot
    // bring it back, while the shipped 4-2-4 returns.
    EXPECT_EQ(CTacticsFileManager::FindFormation("Diamond"), nullptr);
}

}  // namespace
