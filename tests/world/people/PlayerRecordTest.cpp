/*
 * Checks how a player record is read from a byte image, repaired, registered with the database
 * root and written back. The tests build an image with fixed offsets, damage or adjust some bytes,
 * load it through a stream, and then look at the fields, the handler's tables or the saved bytes.
 * Because the image is laid out independently of the record code, a changed offset in the loader
 * shows up here even if saving changed in the same way. Records are not handed the handler but
 * still register in it, so the fixture has to build it before the first load.
 */
#include "PeopleTestSupport.h"

namespace people_test {
namespace {

// Gives the suite its own name. GoogleTest builds a new fixture object for each test, so SetUp
// provides a new handler and the id table starts without players left by another test.
class PlayerRecordTest : public PeopleWorld {};

// Expected values follow from the image's formulas: attribute i holds 4000 + 100 * i, so
// reputation, at index 21, reads 6100. The values are chosen to come through loading unrepaired,
// otherwise the byte comparison at the end would fail.
TEST_F(PlayerRecordTest, FullRecordReadsEveryFieldAndWritesTheSameBytes)
{
    const Bytes image = MakePlayerImage(42);
    ByteStream stream(image);
    // The last argument selects the form of the record: false reads the full one, true the 24-byte
    // short one.
    CPlayerDatabase player(stream.reader(), nullptr, nullptr, nullptr, false);
    ASSERT_TRUE(player.IsLoaded());
    // The loader must use up exactly the 433 bytes: 92 + 24 for the person, 144 for the player, 2
    // * 72 career, 1 count byte and 2 * 14 match information.
    EXPECT_EQ(stream.reader().Remaining(), 0);

    EXPECT_EQ(player.m_idPerson, 42u);
    EXPECT_STREQ(player.GetFirstName(), "Bodil");
    EXPECT_STREQ(player.GetLastName(), "Colwen");
    EXPECT_EQ(player.m_nHistorySlot, 7);
    EXPECT_EQ(player.m_DateOfBirth.wYear, 1978);
    EXPECT_EQ(player.m_awAttributes[PLAYER_ATTRIBUTE_REPUTATION], 4000 + 2100);
    EXPECT_EQ(player.m_wClubId, 12);
    EXPECT_EQ(player.m_byRole, 14);
    EXPECT_EQ(player.m_wRoleMask, 0x3000);
    EXPECT_EQ(player.m_InjuryHistory.GetCount(), 1);
    EXPECT_EQ(player.m_DisciplinaryHistory.GetCount(), 1);
    EXPECT_EQ(player.m_adwTransferBlock[10], 0x0B0B0B0Bu);
    EXPECT_EQ(player.m_Contract.dwYearlyWage, 180000u);
    EXPECT_EQ(player.m_Contract.wClauses, 0x0C5);
    EXPECT_EQ(player.m_Contract.byAppearancesTarget, 25);
    EXPECT_EQ(player.m_dwValue, 1250000u);
    EXPECT_EQ(player.m_wSeasonCleanSheets, 0xBEEF);
    EXPECT_EQ(player.m_bySuspensionFlags, 0x24);
    EXPECT_EQ(player.m_byRating, 71);
    EXPECT_EQ(player.m_bySquadNumber, 10);
    EXPECT_EQ(player.m_byCareerCount, 2);
    // The current entry is the last one in the file. The image gives entry e the club 12 - e, so
    // the second has 11 while the player himself is at club 12.
    EXPECT_EQ(player.GetCurrentCareerEntry()->wClubId, 11);
    EXPECT_EQ(player.m_MatchInformation.GetCount(), 2);
    // Nobody set this count; loading a record with history slot 7 raised it, so that the slot
    // counts as taken.
    EXPECT_EQ(m_handler->GetHistorySlotCount(), 7);

    EXPECT_EQ(SaveToBytes(player, &CPlayerDatabase::Save), image);
    // Saving twice gives the same bytes.
    EXPECT_EQ(SaveToBytes(player, &CPlayerDatabase::Save), image);
}

TEST_F(PlayerRecordTest, LoadedPlayerIsCountedAndRegisteredUntilDestroyed)
{
    // Taken before the load, so the later check measures the change and does not depend on where
    // the count starts.
    const int countBefore = m_handler->Identifiers().GetPlayerCount();
    {
        ByteStream stream(MakePlayerImage(5));
        CPlayerDatabase player(stream.reader(), nullptr, nullptr, nullptr, false);
        EXPECT_EQ(m_handler->GetPlayerFromID(5), &player);
        EXPECT_EQ(m_handler->Identifiers().GetPlayersInTable(), 1);
        EXPECT_EQ(m_handler->Identifiers().GetPlayerCount(), countBefore + 1);
    }
    // The inner scope has ended, so the destructor must have removed the id; an entry left behind
    // would point to a dead object.
    EXPECT_EQ(m_handler->GetPlayerFromID(5), nullptr);
    EXPECT_EQ(m_handler->Identifiers().GetPlayersInTable(), 0);
}

// Every cut of the record is refused, and nothing of it reaches the tables.
TEST_F(PlayerRecordTest, EveryShortStreamIsRefusedAndNothingIsRegistered)
{
    const Bytes image = MakePlayerImage(9);
    // Runs from an empty stream to one byte short, 0 to 432 bytes. This covers cuts inside a block
    // as well as between blocks, where a loader could take the record for complete.
    for (size_t cut = 0; cut < image.size(); ++cut) {
        ByteStream stream(Bytes(image.begin(), image.begin() + static_cast<long>(cut)));
        CPlayerDatabase player(stream.reader(), nullptr, nullptr, nullptr, false);
        EXPECT_FALSE(player.IsLoaded()) << "cut at " << cut;
        EXPECT_TRUE(stream.reader().Failed()) << "cut at " << cut;
        // Looked up inside the loop while the refused object still exists, so this shows that it
        // was not registered, rather than that its destructor tidied up.
        EXPECT_EQ(m_handler->Identifiers().GetPlayerInformation(9), nullptr) << "cut at " << cut;
        EXPECT_EQ(m_handler->Identifiers().GetPlayersInTable(), 0);
    }
    EXPECT_EQ(m_handler->Identifiers().GetPlayerCount(), 0);
}

TEST_F(PlayerRecordTest, DamagedValuesAreRefused)
{
    // One damaged value: where it goes in the image, how many bytes wide it is, and the text that
    // names it when a check fails.
    struct Case {
        const char* what;
        size_t offset;
        int width;
        uint32_t value;
    };
    // The injury and the disciplinary entry take 12 bytes each after the 92-byte person block, so
    // the player block starts at 116 and the rating, at p + 134, is byte 250.
    const size_t p = 92 + 24;  // the player block
    const Case cases[] = {
        {"person id 0", 16, 4, 0},
        {"huge person id", 16, 4, 0x7FFFFFF0},
        {"position 4", 83, 1, 4},
        {"role 16", 84, 1, 16},
        {"attribute above 100.00", 36 + 2 * 5, 2, 10001},
        {"injury type 26", 85, 1, 26},
        {"appearance type 2", 87, 1, 2},
        {"birth month 13", 14, 1, 13},
        {"injury count beyond the file", 28, 2, 60000},
        {"rating 101", p + 134, 1, 101},
        {"career count beyond the file", p + 138, 1, 200},
    };
    for (const Case& c : cases) {
        // A new image for each case, so that a refusal can come from this one value alone.
        Bytes image = MakePlayerImage(3);
        if (c.width == 1)
            Put8(image, c.offset, c.value);
        else if (c.width == 2)
            Put16(image, c.offset, c.value);
        else
            Put32(image, c.offset, c.value);
        ByteStream stream(image);
        CPlayerDatabase player(stream.reader(), nullptr, nullptr, nullptr, false);
        EXPECT_FALSE(player.IsLoaded()) << c.what;
        EXPECT_EQ(m_handler->Identifiers().GetPlayersInTable(), 0) << c.what;
    }
    // The match-information count is the last byte before its blocks.
    Bytes image = MakePlayerImage(3);
    // Byte 433 - 28 - 1 = 404. Three blocks need 42 bytes and 28 are left, so the count promises
    // more than the file holds.
    image[image.size() - 2 * 14 - 1] = 3;
    ByteStream stream(image);
    CPlayerDatabase player(stream.reader(), nullptr, nullptr, nullptr, false);
    EXPECT_FALSE(player.IsLoaded());
}

// Counterpart of the refusals above: 0xFF in position or role means not set and becomes 0, whereas
// position 4 or role 16 rejects the whole record. A nationality or squad number out of range is
// also set to 0 without failing the load.
TEST_F(PlayerRecordTest, UnsetAndOutOfRangeBytesAreRepairedOnLoad)
{
    const size_t p = 92 + 24;
    Bytes image = MakePlayerImage(4);
    Put8(image, 82, 150);     // nationality beyond the table
    Put8(image, p + 136, 50); // squad number 50
    Put8(image, p + 127, 3);  // a role copy that differs from the role
    Put8(image, 83, 0xFF);    // position not set
    Put8(image, 84, 0xFF);    // role not set
    Put8(image, p + 127, 9);
    Put32(image, 24, 0xA1B2C3D4);  // the reserved word, which nothing sets
    ByteStream stream(image);
    CPlayerDatabase player(stream.reader(), nullptr, nullptr, nullptr, false);
    ASSERT_TRUE(player.IsLoaded());
    EXPECT_EQ(player.m_byNationality, 0);
    EXPECT_EQ(player.m_bySquadNumber, 0);
    EXPECT_EQ(player.m_byPosition, 0);
    EXPECT_EQ(player.m_byRole, 0);
    // The copy follows the repaired role, 0, and not the 9 stored in the image.
    EXPECT_EQ(player.m_byRoleCopy, 0);
    const Bytes saved = SaveToBytes(player, &CPlayerDatabase::Save);
    // The reserved word is saved as zero whatever was read, so an image must hold zero there to
    // come back byte for byte.
    EXPECT_EQ(Bytes(saved.begin() + 24, saved.begin() + 28), Bytes(4, 0));
}

// A mask of 0xFFFF means not set and is drawn while loading. Reputation 90 and potential 50 give
// two main and two extra roles, the counts of the 81+ tier; their average, 70, would give just one
// extra.
TEST_F(PlayerRecordTest, UnsetRoleMaskIsGeneratedWithoutForcingThePrimaryRole)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // Seeded before the constructor, because the draw happens inside it. Twenty seeds exercise
        // different picks, and the counts must hold for all of them.
        plat::srand(seed);
        Bytes image = MakePlayerImage(8, 1, 4);
        Put16(image, 32, 0xFFFF);
        Put16(image, 36 + 2 * PLAYER_ATTRIBUTE_REPUTATION, 9000);
        Put16(image, 36 + 2 * PLAYER_ATTRIBUTE_POTENTIAL, 5000);
        ByteStream stream(image);
        CPlayerDatabase player(stream.reader(), nullptr, nullptr, nullptr, false);
        ASSERT_TRUE(player.IsLoaded());
        EXPECT_EQ(player.m_byRole, 4);
        int defence = 0, midfield = 0, other = 0;
        for (int r = 0; r < PLAYER_ROLE_COUNT; ++r) {
            if (!(player.m_wRoleMask & (1u << r)))
                continue;
            // Roles 1 to 6 are the defence group and 7 to 11 midfield; role 0 and 12 to 15 fall
            // into the last count, which must stay 0 for this defender.
            if (r >= 1 && r <= 6)
                ++defence;
            else if (r >= 7 && r <= 11)
                ++midfield;
            else
                ++other;
        }
        // Two different bits in each group also prove that a role drawn twice is not counted as
        // two picks.
        EXPECT_EQ(defence, 2);
        EXPECT_EQ(midfield, 2);
        EXPECT_EQ(other, 0);
    }
}

TEST_F(PlayerRecordTest, ForcedPrimaryRoleLeavesOnlySecondaryRolesInTheMask)
{
    // One position and ability with the range the primary role must fall in and the number of bits
    // left in the mask. The primary role's bit is taken out, so the count is main + extra - 1:
    // ability 70 gives 2 + 1 - 1 = 2, ability 50 gives 1 + 0 - 1 = 0.
    struct Case {
        int position;
        int ability;
        int firstRole, lastRole;
        int maskCount;
        bool extraFromOwnGroup;  // a later pick may set the primary bit again
    };
    // Main picks 1 below 61, else 2; extra picks 0, 1 (61-80), 2 (81+).
    const Case cases[] = {
        {1, 50, 1, 6, 0, false}, {1, 70, 1, 6, 2, false}, {3, 90, 12, 15, 3, false}, {2, 85, 7, 11, 3, true}};
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 10; ++seed) {
            plat::srand(seed);
            CPlayerDatabase* player = nullptr;
            Bytes image = MakePlayerImage(11, c.position, c.firstRole);
            // Attributes are stored in hundredths, so ability 70 is written as 7000.
            Put16(image, 36 + 2 * PLAYER_ATTRIBUTE_REPUTATION, c.ability * 100);
            Put16(image, 36 + 2 * PLAYER_ATTRIBUTE_POTENTIAL, 0);
            ByteStream stream(image);
            player = new CPlayerDatabase(stream.reader(), nullptr, nullptr, nullptr, false);
            ASSERT_TRUE(player->IsLoaded());
            // The image's mask, 0x3000, is a set one, so loading keeps it and this call makes the
            // draw. It must replace the old bits: the ability 50 case expects an empty mask.
            player->GenerateRoles(true);
            EXPECT_GE(player->m_byRole, c.firstRole);
            EXPECT_LE(player->m_byRole, c.lastRole);
            // For midfielders the extra picks come from their own group and may set the primary
            // bit again, so there just the number of bits is certain.
            if (!c.extraFromOwnGroup) {
                EXPECT_FALSE(player->m_wRoleMask & (1u << player->m_byRole));
            }
            EXPECT_EQ(__builtin_popcount(player->m_wRoleMask), c.maskCount) << c.position << "/" << c.ability;
            delete player;
        }
    }
    // A goalkeeper has role 0 and no other.
    ByteStream stream(MakePlayerImage(12, 0, 0));
    CPlayerDatabase keeper(stream.reader(), nullptr, nullptr, nullptr, false);
    keeper.GenerateRoles(true);
    EXPECT_EQ(keeper.m_byRole, 0);
    EXPECT_EQ(keeper.m_wRoleMask, 0);
}

TEST_F(PlayerRecordTest, ShortFormKeepsTheIdentityAndNothingElse)
{
    ByteStream full(MakePlayerImage(21));
    CPlayerDatabase player(full.reader(), nullptr, nullptr, nullptr, false);
    ASSERT_TRUE(player.IsLoaded());
    const Bytes shortForm = SaveToBytes(player, &CPlayerDatabase::SaveShort);
    ASSERT_EQ(shortForm.size(), 24u);

    ByteStream stream(shortForm);
    // Loads id 21 a second time while the full record is still alive. The short form stays
    // unregistered, so it must not displace the full one in the table.
    CPlayerDatabase retired(stream.reader(), nullptr, nullptr, nullptr, true);
    ASSERT_TRUE(retired.IsLoaded());
    EXPECT_EQ(retired.m_byRegistered, 0);
    EXPECT_EQ(retired.m_idPerson, 21u);
    EXPECT_EQ(retired.m_dwFlags, player.m_dwFlags);
    EXPECT_EQ(retired.m_byRole, 14);
    EXPECT_STREQ(retired.GetShortName(), "B. Colwen");
    EXPECT_EQ(retired.m_awAttributes[PLAYER_ATTRIBUTE_PACE], 0);
    EXPECT_EQ(SaveToBytes(retired, &CPlayerDatabase::SaveShort), shortForm);
    // No career entry: the season totals are 0, not a read of a missing entry.
    EXPECT_EQ(retired.GetCurrentCareerEntry(), nullptr);
    EXPECT_EQ(retired.GetSeasonStarts(), 0);
    EXPECT_EQ(retired.GetSeasonBookings(), 0);
    EXPECT_EQ(retired.GetMatchesAvailable(), 0);
    EXPECT_EQ(retired.GetMatchInformationField(2, 0), 0);
    retired.RecordAppearance(0, 1, false);  // nowhere to count: ignored
    EXPECT_EQ(retired.GetSeasonStarts(), 0);
    // Still the one in the table.
    EXPECT_EQ(m_handler->GetPlayerFromID(21), &player);

    for (size_t cut = 0; cut < shortForm.size(); ++cut) {
        ByteStream cutStream(Bytes(shortForm.begin(), shortForm.begin() + static_cast<long>(cut)));
        CPlayerDatabase cutPlayer(cutStream.reader(), nullptr, nullptr, nullptr, true);
        EXPECT_FALSE(cutPlayer.IsLoaded());
    }
}

TEST_F(PlayerRecordTest, NameOffsetsAreCheckedAgainstTheDictionaries)
{
    // A pair of stored offsets and the names they must give. An offset counts only if it is the
    // start of a name; otherwise the name is empty, but the record still loads.
    struct Case {
        uint32_t first, last;
        const char* firstName;
        const char* lastName;
    };
    const Case cases[] = {
        {0, 0, "Alvar", "Arnfeld"},
        {1, 0, "", "Arnfeld"},           // inside a name
        {100000, 3, "", ""},              // beyond the block; inside a name
        {0xFFFFFFFF, OffsetOf(LastNames(), 4), "", "Zyxwoldenbrackmannsteinfeldhausenberg"},
    };
    for (const Case& c : cases) {
        Bytes image = MakePlayerImage(30);
        Put32(image, 0, c.first);
        Put32(image, 4, c.last);
        ByteStream stream(image);
        CPlayerDatabase player(stream.reader(), nullptr, nullptr, nullptr, false);
        ASSERT_TRUE(player.IsLoaded());
        EXPECT_STREQ(player.GetFirstName(), c.firstName);
        EXPECT_STREQ(player.GetLastName(), c.lastName);
        // The offsets themselves are written back as read.
        EXPECT_EQ(SaveToBytes(player, &CPlayerDatabase::Save), image);
    }
}

// Short names live in shared buffers, so a returned pointer keeps its text for fourteen more calls
// and is reused by the fifteenth. Callers that need it longer must copy it.
TEST_F(PlayerRecordTest, ShortNamesAreBoundedAndRotateThroughFifteenBuffers)
{
    Bytes image = MakePlayerImage(31);
    Put32(image, 4, OffsetOf(LastNames(), 4));
    ByteStream stream(image);
    CPlayerDatabase player(stream.reader(), nullptr, nullptr, nullptr, false);
    const char* first = player.GetShortName();
    // The last name has 37 letters, which with "B. " makes 40 characters; the result stops at 39,
    // so the final letter is lost.
    EXPECT_EQ(std::strlen(first), 39u);
    EXPECT_EQ(std::string(first), std::string("B. ") + std::string(LastNames()[4]).substr(0, 36));
    // These checks compare addresses, not text: the text is the same each time, but the buffer
    // must differ.
    for (int i = 0; i < 14; ++i)
        EXPECT_NE(player.GetShortName(), first);
    EXPECT_EQ(player.GetShortName(), first);  // the sixteenth call

    // Offset 1 lies inside "Alvar", so there is no initial, and the short name is the last name
    // without a leading dot or space.
    player.SetNameOffsets(1, OffsetOf(LastNames(), 1));  // a first name that is not one
    EXPECT_STREQ(player.GetShortName(), "Brask");
}

TEST_F(PlayerRecordTest, CareerMatchInformationAndBans)
{
    ByteStream stream(MakePlayerImage(40, 0, 0));
    CPlayerDatabase player(stream.reader(), nullptr, nullptr, nullptr, false);
    ASSERT_TRUE(player.IsLoaded());

    // Competition 7 has a block in the list; competition 12 gets one.
    const int blocksBefore = player.m_MatchInformation.GetCount();
    // The first increment for a competition without a block adds one, starting from zero.
    player.IncrementMatchInformationField(12, 1, 3);
    EXPECT_EQ(player.m_MatchInformation.GetCount(), blocksBefore + 1);
    EXPECT_EQ(player.GetMatchInformationField(12, 1), 3);
    EXPECT_EQ(player.GetMatchInformation(12)->byCompetition, 12);
    // 3 + 255 = 258, which leaves 2 in a byte.
    player.IncrementMatchInformationField(12, 1, 255);  // a byte: wraps
    EXPECT_EQ(player.GetMatchInformationField(12, 1), 2);
    // Fields run from 0 to 11; 12 is answered with 0 and a log line instead of a read past the
    // block.
    EXPECT_EQ(player.GetMatchInformationField(12, 12), 0);
    EXPECT_TRUE(Logged("[CPlayerDatabase::GetMatchInformationField] Unknown field to get - 12!"));

    // Season totals add the four blocks of the current entry: (2 * (k+1)) + f.
    EXPECT_EQ(player.GetSeasonStarts(), 2 + 4 + 6 + 8);
    EXPECT_EQ(player.GetSeasonBookings(), 20 + 4 * 11);
    // Together the three calls add one to the starts, 20 to 21, and one to the substitute
    // appearances, 24 to 25.
    player.RecordAppearance(3, 2, false);
    player.RecordAppearance(14, 2, true);
    player.RecordAppearance(15, 2, false);
    EXPECT_EQ(player.GetSeasonStarts(), 21);
    EXPECT_EQ(player.GetSeasonSubstituteAppearances(), 3 + 5 + 7 + 9 + 1);

    // With no match available the start percentage falls back on the rating.
    player.GetCurrentCareerEntry()->byMatchesAvailable = 0;
    player.m_byRating = 68;
    EXPECT_EQ(player.GetStartPercentage(), 2);
    player.GetCurrentCareerEntry()->byMatchesAvailable = 42;
    EXPECT_EQ(player.GetStartPercentage(), 21 * 100 / 42);

    // Bans: the domestic count runs out, then the European one.
    player.m_bySuspensionFlags = PLAYER_SUSPENDED_DOMESTIC | PLAYER_SUSPENDED_DOMESTIC_MARK | PLAYER_SUSPENDED_EUROPEAN;
    player.m_byDomesticBanMatches = 1;
    player.m_byEuropeanBanMatches = 2;
    EXPECT_TRUE(player.IsSuspended(1));
    EXPECT_FALSE(player.IsSuspended(-1));
    player.ServeSuspension(0);
    EXPECT_FALSE(player.IsSuspended(0));
    EXPECT_TRUE(player.IsSuspended(2));
    player.ServeSuspension(2);
    EXPECT_TRUE(player.IsSuspended(2));
    player.ServeSuspension(2);
    EXPECT_FALSE(player.IsSuspended(2));
    EXPECT_EQ(player.m_bySuspensionFlags, 0);

    // The newest entry of another club than his own (12).
    EXPECT_EQ(player.GetPreviousClubId(), 11);

    // A new career entry for the season of the game date, without club.
    player.AddCareerEntry(nullptr, false);
    EXPECT_EQ(player.m_byCareerCount, 3);
    EXPECT_EQ(player.GetCurrentCareerEntry()->bySeason, 2);  // 2001 - 1999
    EXPECT_EQ(player.GetCurrentCareerEntry()->wClubId, 0);
    EXPECT_EQ(player.GetSeasonStarts(), 0);

    // Back at the newest entry's club in its season: the entry before is the
    // current one again, its counts the season's.
    const void* pBefore = player.m_Career.GetAt(1)->pData;
    player.AddCareerEntry(nullptr, true);
    EXPECT_EQ(player.m_byCareerCount, 3);
    EXPECT_EQ(player.GetCurrentCareerEntry(), pBefore);
    EXPECT_EQ(player.GetSeasonStarts(), 21);
}

}  // namespace
}  // namespace people_test
