// The editor's document on the generated starting database: what a save
// writes after no edit, after one edit and after a new name, and what it
// refuses.
#include "EditorFolder.h"

#include "editor/CEditorDocument.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/PersonNames.h"
#include "world/files/CWorldFile.h"
#include "world/grounds/CStadiumTables.h"
#include "shell/COptions.h"
#include "shell/FormattingFunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <iterator>
#include <string>
#include <vector>

namespace {

using editor_test::EditorFolder;
using editor_test::ReadBytes;
namespace fs = std::filesystem;

// The paths are relative, so they lead to the test's own files only while CurrentFolder holds the
// test folder current.
constexpr const char* kFirst = "Data\\Names\\FirstNames.dat";
constexpr const char* kLast = "Data\\Names\\LastNames.dat";
constexpr const char* kDatabase = "Data\\Data.bin";

// Opens the world of a test folder through the same handler and document steps for each test.
// gtest builds a new fixture object per test, so the edits made in one test stay in that test's
// own m_Folder and objects.
class EditorDocumentTest : public ::testing::Test {
protected:
    // The folder must become current before Open, because the handler reads its dictionaries and
    // Load its database by relative path.
    void SetUp() override
    {
        m_pCurrent = std::make_unique<CurrentFolder>(m_Folder.Path());
        Open();
    }
    void TearDown() override
    {
        // The document and handler go first, then the former current folder comes back. m_Folder
        // itself lives on until gtest destroys the fixture after TearDown.
        Close();
        m_pCurrent.reset();
    }
    // A fresh handler reads the dictionaries of the folder as they are now.
    void Open()
    {
        m_pHandler = std::make_unique<CDatabaseHandler>();
        // A fatal assertion returns from Open alone. When it fails under SetUp, gtest skips the
        // test body.
        ASSERT_TRUE(m_pHandler->AreFixedTablesLoaded());
        CStadiumTables::BuildAttendanceCurve();
        CPlayerDatabase::InitialisePlayerValueTables();
        // The document works on the handler it is given, not on a copy: what Load reads and what
        // the Apply calls change is visible through m_pHandler too.
        m_pDocument = std::make_unique<CEditorDocument>(*m_pHandler);
        std::string message;
        ASSERT_TRUE(m_pDocument->Load(kDatabase, message)) << message;
    }
    void Close()
    {
        // The document goes before the handler it works on.
        m_pDocument.reset();
        m_pHandler.reset();
    }
    // Edits that were not saved are lost here, since the world is read again from disk. The old
    // handler goes with its records, so tests carry identifiers across this call and look the
    // records up again instead of keeping pointers.
    void Reopen()
    {
        Close();
        Open();
    }
    // Writes over the very files the fixture loaded, so a Reopen afterwards reads what was saved.
    bool Save(std::string& message) { return m_pDocument->Save(kFirst, kLast, kDatabase, message); }
    CClubDatabase* FirstClub() const
    {
        // Gives null only when there is no country. The first country must have at least one club,
        // since front is taken without a check.
        const auto countries = m_pDocument->GetCountries();
        return countries.empty() ? nullptr : m_pDocument->GetClubs(countries.front()).front();
    }
    // Every player's full name by identifier.
    std::map<ID_PLAYER, std::string> PlayerNames() const
    {
        std::map<ID_PLAYER, std::string> names;
        // Identifiers start at 1 and the table size is itself a valid one, hence the inclusive
        // bound. Identifiers without a player give null and are skipped.
        for (int i = 1; i <= m_pHandler->Identifiers().GetPlayerTableSize(); ++i)
            if (const CPlayerDatabase* pPlayer = m_pHandler->GetPlayerFromID(static_cast<ID_PLAYER>(i)))
                names[pPlayer->m_idPerson] = std::string(pPlayer->GetFirstName()) + " " + pPlayer->GetLastName();
        return names;
    }

    // Members are destroyed in reverse order of declaration: document, handler, current folder,
    // then the folder itself. Keep this order, as each later one relies on those before it.
    EditorFolder m_Folder;
    std::unique_ptr<CurrentFolder> m_pCurrent;
    std::unique_ptr<CDatabaseHandler> m_pHandler;
    std::unique_ptr<CEditorDocument> m_pDocument;
};

TEST_F(EditorDocumentTest, ASaveWithoutEditsWritesTheSameThreeFiles)
{
    std::string message;
    // Comparing whole files byte for byte shows that writing is the exact inverse of reading: a
    // field lost, reordered or padded differently on the way would show up here even if the game
    // could still read it.
    ASSERT_TRUE(Save(message)) << message;
    EXPECT_EQ(ReadBytes(m_Folder.Database()), ReadBytes(EditorFolder::Generated("Data/Data.bin")));
    EXPECT_EQ(ReadBytes(m_Folder.FirstNames()), ReadBytes(EditorFolder::Generated("Data/Names/FirstNames.dat")));
    EXPECT_EQ(ReadBytes(m_Folder.LastNames()), ReadBytes(EditorFolder::Generated("Data/Names/LastNames.dat")));
}

TEST_F(EditorDocumentTest, ARenamedClubChangesOnlyItsNameField)
{
    CClubDatabase* pClub = FirstClub();
    ASSERT_NE(pClub, nullptr);
    const ID_CLUB idClub = pClub->GetID();
    // The short name, reputation and support level are handed back as they are, so the long name
    // is the one value that differs.
    m_pDocument->ApplyClub(pClub, "Sporting Wendelmoor", pClub->GetShortName(), pClub->m_byReputation,
                           pClub->m_bySupportLevel);
    std::string message;
    ASSERT_TRUE(Save(message)) << message;

    const std::string before = ReadBytes(EditorFolder::Generated("Data/Data.bin"));
    const std::string after = ReadBytes(m_Folder.Database());
    // A longer or shorter club name must not move what follows it. Equal sizes also let the loop
    // below compare the files offset by offset.
    ASSERT_EQ(before.size(), after.size());
    // npos is the greatest size_t, so the first difference found replaces it through min. If it is
    // still npos after the loop, the save wrote no change at all, and the assertion below stops
    // the test.
    size_t nFirst = std::string::npos, nLast = 0;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) {
            nFirst = std::min(nFirst, i);
            nLast = i;
        }
    // Every changed byte lies in the club's name field.
    const size_t nField = after.find("Sporting Wendelmoor");
    ASSERT_NE(nFirst, std::string::npos);
    ASSERT_NE(nField, std::string::npos);
    // Not an equality: when the old and new names begin with the same letters, the first changed
    // byte lies further into the field. The upper bound is the whole field, because the rest of a
    // longer old name may be cleared too.
    EXPECT_GE(nFirst, nField);
    EXPECT_LT(nLast, nField + CLUB_NAME_BYTES);
    // Club names are kept in the database itself, so renaming a club leaves the name dictionary
    // alone.
    EXPECT_EQ(ReadBytes(m_Folder.LastNames()), ReadBytes(EditorFolder::Generated("Data/Names/LastNames.dat")));

    Reopen();
    ASSERT_NE(m_pHandler->GetClubFromID(idClub), nullptr);
    EXPECT_STREQ(m_pHandler->GetClubFromID(idClub)->GetName(), "Sporting Wendelmoor");
}

TEST_F(EditorDocumentTest, ANewNameJoinsTheDictionaryAndEveryoneElseKeepsTheirNames)
{
    CPlayerDatabase* pPlayer = m_pDocument->GetSquad(FirstClub()).front();
    const ID_PLAYER idPlayer = pPlayer->m_idPerson;
    // Taken before the edit, then corrected for the one player renamed. Comparing this map after
    // the reload shows whether anyone else's name moved.
    auto expected = PlayerNames();
    // The name has to be new to the dictionary, otherwise the count could not rise by one below.
    ASSERT_EQ(m_pDocument->GetLastNames().Find("Aabelmeer"), nullptr);
    const int nLastNames = m_pDocument->GetLastNames().GetCount();
    // A new last name sorts first, so every stored offset moves.
    ASSERT_TRUE(m_pDocument->ApplyPlayer(pPlayer, pPlayer->GetFirstName(), "Aabelmeer", pPlayer->m_DateOfBirth,
                                         pPlayer->m_byNationality, pPlayer->m_byPosition, pPlayer->m_byRole,
                                         pPlayer->m_bySquadNumber));
    expected[idPlayer] = std::string(pPlayer->GetFirstName()) + " Aabelmeer";
    std::string message;
    ASSERT_TRUE(Save(message)) << message;

    Reopen();
    // Exactly one more entry also means that the player's former last name was not dropped, even
    // if nobody else bears it.
    EXPECT_EQ(m_pHandler->Names().GetNameDictionary(NAMEDICTIONARY_LAST).GetCount(), nLastNames + 1);
    // Index 0 confirms that the new name was put in its sorted place and not appended at the end.
    EXPECT_STREQ(m_pHandler->Names().GetNameDictionary(NAMEDICTIONARY_LAST).GetName(0), "Aabelmeer");
    // A reference left at its old offset would give some player a neighbouring or broken name, and
    // the maps would differ.
    EXPECT_EQ(PlayerNames(), expected);
}

TEST_F(EditorDocumentTest, SpacesAroundATypedNameAreDroppedBeforeItIsStored)
{
    CClubDatabase* pClub = FirstClub();
    ASSERT_NE(pClub, nullptr);
    // True means that both names were accepted. The spaces are cut from the ends, while the one
    // inside 'Sporting Wendelmoor' stays.
    EXPECT_TRUE(m_pDocument->ApplyClub(pClub, "  Sporting Wendelmoor ", " Wendelmoor", 61, 62));
    EXPECT_STREQ(pClub->GetName(), "Sporting Wendelmoor");
    EXPECT_STREQ(pClub->GetShortName(), "Wendelmoor");

    // A name already in the dictionary, typed with a space before or after
    // it, is that name: no second entry.
    const std::vector<CPlayerDatabase*> squad = m_pDocument->GetSquad(pClub);
    ASSERT_GE(squad.size(), 2u);
    CPlayerDatabase* pPlayer = squad[0];
    // Names borne by a mate are certain to be in the dictionaries. They are copied into strings so
    // that the comparisons below do not depend on the record.
    const std::string mateLast = squad[1]->GetLastName(), mateFirst = squad[1]->GetFirstName();
    const int nFirstNames = m_pDocument->GetFirstNames().GetCount();
    const int nLastNames = m_pDocument->GetLastNames().GetCount();
    // The trimming has to come before the dictionary lookup: searched for with its space, the
    // mate's name would not be found and would be added as a second entry.
    ASSERT_TRUE(m_pDocument->ApplyPlayer(pPlayer, mateFirst + " ", " " + mateLast + "  ", pPlayer->m_DateOfBirth,
                                         pPlayer->m_byNationality, pPlayer->m_byPosition, pPlayer->m_byRole,
                                         pPlayer->m_bySquadNumber));
    EXPECT_EQ(pPlayer->GetFirstName(), mateFirst);
    EXPECT_EQ(pPlayer->GetLastName(), mateLast);
    // Unchanged counts show that the existing entries were used again for both names.
    EXPECT_EQ(m_pDocument->GetFirstNames().GetCount(), nFirstNames);
    EXPECT_EQ(m_pDocument->GetLastNames().GetCount(), nLastNames);
}

TEST_F(EditorDocumentTest, AFileThatCannotBeWrittenLeavesAllThreeAsTheyWere)
{
    // Without an edit, the database would come out the same even if it had been written, and the
    // comparison below would prove nothing.
    m_pDocument->ApplyClub(FirstClub(), "Renamed", "Renamed", 50, 50);
    std::string message;
    // The folder does not exist, so the last names cannot be written, while the paths of the first
    // names and the database are good. Those two are the files a save done piece by piece could
    // already have replaced.
    EXPECT_FALSE(m_pDocument->Save(kFirst, "NoSuchFolder\\LastNames.dat", kDatabase, message));
    EXPECT_NE(message.find("NoSuchFolder"), std::string::npos) << message;
    EXPECT_EQ(ReadBytes(m_Folder.Database()), ReadBytes(EditorFolder::Generated("Data/Data.bin")));
    EXPECT_EQ(ReadBytes(m_Folder.FirstNames()), ReadBytes(EditorFolder::Generated("Data/Names/FirstNames.dat")));
    // A failed save must not leave its temporary files beside the database either.
    for (const auto& entry : fs::directory_iterator(m_Folder.Path() / "Data"))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(EditorDocumentTest, AShirtNumberIsSwappedWithTheMateWhoWoreItButNeverWithANamesake)
{
    auto squad = m_pDocument->GetSquad(FirstClub());
    ASSERT_GE(squad.size(), 2u);
    CPlayerDatabase* pPlayer = squad[0];
    CPlayerDatabase* pMate = squad[1];
    // Everyone gets a different number from 10 up, so that 7 and 9 below belong to the first two
    // players alone.
    for (size_t i = 0; i < squad.size(); ++i)
        squad[i]->m_bySquadNumber = static_cast<uint8_t>(10 + i);
    pPlayer->m_bySquadNumber = 7;
    pMate->m_bySquadNumber = 9;
    const std::string mateName = std::string(pMate->GetFirstName()) + " " + pMate->GetLastName();
    // The name passed is the mate's and not the player's own, so no swap takes place although the
    // mate does wear 9. Null tells the caller that nobody was swapped.
    EXPECT_EQ(m_pDocument->SwapShirtNumber(pPlayer, mateName, 9), nullptr);
    EXPECT_EQ(pPlayer->m_bySquadNumber, 7);

    const std::string ownName = std::string(pPlayer->GetFirstName()) + " " + pPlayer->GetLastName();
    // If the two shared a full name, the call below would be the same as the one above, so the
    // swap is checked only when the names differ.
    if (ownName != mateName) {
        // The player wears 7 and asks for the mate's 9: he gets 9, the mate takes over 7, and the
        // mate is returned so that the caller knows whose number changed.
        EXPECT_EQ(m_pDocument->SwapShirtNumber(pPlayer, ownName, 9), pMate);
        EXPECT_EQ(pPlayer->m_bySquadNumber, 9);
        EXPECT_EQ(pMate->m_bySquadNumber, 7);
    }
}

TEST_F(EditorDocumentTest, OnlyAStoreThatChangesAValueLeavesSomethingUnsavedUntilTheNextSave)
{
    CClubDatabase* pClub = FirstClub();
    ASSERT_NE(pClub, nullptr);
    auto squad = m_pDocument->GetSquad(pClub);
    ASSERT_GE(squad.size(), 2u);
    CPlayerDatabase* pPlayer = squad[0];
    CManagerDatabase* pManager = pClub->GetManager();
    ASSERT_NE(pManager, nullptr);
    // Copies of the starting values, because the cases below change the records and later ones put
    // these values back.
    const std::string club = pClub->GetName(), shortName = pClub->GetShortName();
    const std::string first = pPlayer->GetFirstName(), last = pPlayer->GetLastName();
    const std::string managerFirst = pManager->GetFirstName(), managerLast = pManager->GetLastName();
    const int nReputation = pClub->m_byReputation, nSupport = pClub->m_bySupportLevel;
    // Passes the player's present values for everything but the last name and shirt number, so a
    // case changes just what it names.
    auto storePlayer = [&](const std::string& lastName, int nShirt) {
        m_pDocument->ApplyPlayer(pPlayer, first, lastName, pPlayer->m_DateOfBirth, pPlayer->m_byNationality,
                                 pPlayer->m_byPosition, pPlayer->m_byRole, nShirt);
    };
    auto storeManager = [&](int nRating) {
        m_pDocument->ApplyManager(pManager, managerFirst, managerLast, pManager->m_DateOfBirth, nRating,
                                  pManager->m_byNationality);
    };
    // The cases run in order on the same world. The ones that change nothing come first, while the
    // records still hold the starting values; later ones may also undo an earlier change, as the
    // reputation case does with the club's name. Adding one before the modulo gives a different
    // value inside the range: a rating of 99 becomes 0, a shirt number of 29 becomes 0.
    const struct {
        const char* pszCase;
        std::function<void()> store;
        bool bUnsaved;
    } cases[] = {
        {"the club as it is", [&] { m_pDocument->ApplyClub(pClub, club, shortName, nReputation, nSupport); }, false},
        {"the player as he is", [&] { storePlayer(last, pPlayer->m_bySquadNumber); }, false},
        {"the manager as he is", [&] { storeManager(pManager->m_byRating); }, false},
        {"a club renamed",
         [&] { m_pDocument->ApplyClub(pClub, "Sporting Wendelmoor", shortName, nReputation, nSupport); }, true},
        {"a club's reputation",
         [&] { m_pDocument->ApplyClub(pClub, club, shortName, (nReputation + 1) % 100, nSupport); }, true},
        {"a player renamed", [&] { storePlayer("Aabelmeer", pPlayer->m_bySquadNumber); }, true},
        {"a shirt number", [&] { storePlayer(last, (pPlayer->m_bySquadNumber + 1) % 30); }, true},
        {"a manager's rating", [&] { storeManager((pManager->m_byRating + 1) % 100); }, true},
        {"a shirt number swapped with a mate",
         [&] {
             // Written straight into the record, past the document, so that the swap alone can
             // account for the unsaved change.
             squad[1]->m_bySquadNumber = 40;
             m_pDocument->SwapShirtNumber(pPlayer, first + " " + last, 40);
         },
         true},
    };
    EXPECT_FALSE(m_pDocument->HasUnsavedChanges()) << "just loaded";
    for (const auto& test : cases) {
        // The save that ends each round clears the state, so the next case starts with nothing
        // unsaved and is judged on its own store.
        test.store();
        EXPECT_EQ(m_pDocument->HasUnsavedChanges(), test.bUnsaved) << test.pszCase;
        std::string message;
        ASSERT_TRUE(Save(message)) << message;
        EXPECT_FALSE(m_pDocument->HasUnsavedChanges()) << "saved after " << test.pszCase;
    }
    // A save that fails leaves the change unsaved.
    storeManager((pManager->m_byRating + 1) % 100);
    std::string message;
    EXPECT_FALSE(m_pDocument->Save(kFirst, "NoSuchFolder\\LastNames.dat", kDatabase, message));
    EXPECT_TRUE(m_pDocument->HasUnsavedChanges());
}

TEST_F(EditorDocumentTest, TheHighestFiguresAreHeldWhereTheDatabaseCanKeepThem)
{
    CClubDatabase* pClub = FirstClub();
    ASSERT_NE(pClub, nullptr);
    const ID_CLUB idClub = pClub->GetID();
    // Figures above the limits are lowered to them, not refused: the reputation of 250 is held at
    // 100 and the support level at kMaxClubRating.
    m_pDocument->ApplyClub(pClub, pClub->GetName(), pClub->GetShortName(), 250, 100);
    EXPECT_EQ(pClub->m_byReputation, 100);
    EXPECT_EQ(pClub->m_bySupportLevel, CEditorDocument::kMaxClubRating);
    std::string message;
    ASSERT_TRUE(Save(message)) << message;
    // The saved world is read back whole, club included.
    Reopen();
    ASSERT_NE(m_pHandler->GetClubFromID(idClub), nullptr);
    // The limit itself must survive the trip through the file, not just fit the record in memory.
    EXPECT_EQ(m_pHandler->GetClubFromID(idClub)->m_bySupportLevel, CEditorDocument::kMaxClubRating);
}

TEST_F(EditorDocumentTest, AShirtNumberIsStoredOnlyWhereTheDatabaseReadsItBack)
{
    // Each player of the squad is given one number: the highest the
    // database keeps is read back, one past it is refused and the player
    // keeps his own (a free number, so no mate is swapped).
    auto squad = m_pDocument->GetSquad(FirstClub());
    // One case per player, taken in squad order, which is why the squad must be at least as large
    // as this table. The number is an int, so that -1 reaches the document as it is and not as a
    // byte value.
    const struct {
        int nNumber;
        bool bStored;
    } cases[] = {{0, true}, {CEditorDocument::kMaxShirtNumber, true}, {CEditorDocument::kMaxShirtNumber + 1, false},
                 {50, false}, {-1, false}};
    ASSERT_GE(squad.size(), std::size(cases));
    // Gives 1 to 30 and then starts again: index 29 wears 30, index 30 wears 1. Number 0 and those
    // above 30 stay free.
    for (size_t i = 0; i < squad.size(); ++i)
        squad[i]->m_bySquadNumber = static_cast<uint8_t>(1 + i % 30);
    std::map<ID_PLAYER, int> expected;
    for (size_t i = 0; i < std::size(cases); ++i) {
        CPlayerDatabase* pPlayer = squad[i];
        const int nOwn = pPlayer->m_bySquadNumber;
        const std::string fullName = std::string(pPlayer->GetFirstName()) + " " + pPlayer->GetLastName();
        // Null because no mate wears the number asked for. The swap is tried before the store, and
        // a number nobody wears must not change anything here.
        EXPECT_EQ(m_pDocument->SwapShirtNumber(pPlayer, fullName, cases[i].nNumber), nullptr) << cases[i].nNumber;
        m_pDocument->ApplyPlayer(pPlayer, pPlayer->GetFirstName(), pPlayer->GetLastName(), pPlayer->m_DateOfBirth,
                                 pPlayer->m_byNationality, pPlayer->m_byPosition, pPlayer->m_byRole,
                                 cases[i].nNumber);
        // For example, the fourth player wears 4 and asks for 50: that is refused and he is
        // expected to keep 4. The first wears 1, asks for 0 and gets it.
        expected[pPlayer->m_idPerson] = cases[i].bStored ? cases[i].nNumber : nOwn;
        EXPECT_EQ(pPlayer->m_bySquadNumber, expected[pPlayer->m_idPerson]) << cases[i].nNumber;
    }
    std::string message;
    ASSERT_TRUE(Save(message)) << message;
    Reopen();
    // Looked up by identifier, since the reload replaced the player records.
    for (const auto& [idPlayer, nNumber] : expected)
        EXPECT_EQ(m_pHandler->GetPlayerFromID(idPlayer)->m_bySquadNumber, nNumber) << idPlayer;
}

TEST_F(EditorDocumentTest, ABlankNameIsRefusedAndTheOldOneKeptWhileTheOtherFieldsAreStored)
{
    CClubDatabase* pClub = FirstClub();
    ASSERT_NE(pClub, nullptr);
    const std::string longName = pClub->GetName(), shortName = pClub->GetShortName();
    // False reports the refused name, yet the call is not undone as a whole: the short name and
    // the figures are stored. A caller must not take false to mean that nothing changed.
    EXPECT_FALSE(m_pDocument->ApplyClub(pClub, "", "Wendelmoor", 61, 62));
    EXPECT_EQ(pClub->GetName(), longName);
    EXPECT_STREQ(pClub->GetShortName(), "Wendelmoor");
    EXPECT_EQ(pClub->m_byReputation, 61);
    // The other way round: the long name is stored and the short one refused. Three spaces count
    // as blank, since nothing is left of them once the ends are trimmed.
    EXPECT_FALSE(m_pDocument->ApplyClub(pClub, "Sporting Wendelmoor", "   ", 63, 64));
    EXPECT_STREQ(pClub->GetName(), "Sporting Wendelmoor");
    EXPECT_STREQ(pClub->GetShortName(), "Wendelmoor");
    EXPECT_EQ(pClub->m_bySupportLevel, 64);

    CPlayerDatabase* pPlayer = m_pDocument->GetSquad(pClub).front();
    const std::string firstName = pPlayer->GetFirstName();
    const int nTableSize = m_pDocument->GetFirstNames().GetCount();
    for (const char* pszBlank : {"", "  "}) {
        // The same rule for a player: the blank first name is refused, while the last name and the
        // shirt number go in beside it.
        EXPECT_FALSE(m_pDocument->ApplyPlayer(pPlayer, pszBlank, "Aabelmeer", pPlayer->m_DateOfBirth,
                                              pPlayer->m_byNationality, pPlayer->m_byPosition, pPlayer->m_byRole, 33))
            << '"' << pszBlank << '"';
        EXPECT_EQ(pPlayer->GetFirstName(), firstName);
        EXPECT_STREQ(pPlayer->GetLastName(), "Aabelmeer");
        EXPECT_EQ(pPlayer->m_bySquadNumber, 33);
    }
    // A refused name must not leave an empty entry in the dictionary.
    EXPECT_EQ(m_pDocument->GetFirstNames().GetCount(), nTableSize);
    // Saved and read again, the kept names are whole.
    std::string message;
    ASSERT_TRUE(Save(message)) << message;
    // The identifiers are taken before Reopen, which does away with the records these pointers
    // lead to.
    const ID_PLAYER idPlayer = pPlayer->m_idPerson;
    const ID_CLUB idClub = pClub->GetID();
    Reopen();
    EXPECT_EQ(m_pHandler->GetPlayerFromID(idPlayer)->GetFirstName(), firstName);
    EXPECT_STREQ(m_pHandler->GetClubFromID(idClub)->GetShortName(), "Wendelmoor");
}

TEST_F(EditorDocumentTest, ABirthDateRefusalNamesThePeriodFromTheWorldsStartNotTheComputersDate)
{
    // The ages are judged on the world's own first day: the message gives
    // that day and the first and last birth dates it allows.
    DATERECORD start;
    m_pHandler->GetGameDate().GetYMD(start);
    // Were both years the same, a message built on the computer's date could pass for one built on
    // the world's.
    ASSERT_NE(start.wYear, CEditorDocument::Today().wYear) << "the world starts in the computer's year";
    // Compared as lists of int, so that a failure prints the day, month and year as numbers. The
    // texts expected below are written for this very day.
    ASSERT_EQ(std::vector<int>({start.byDay, start.byMonth, start.wYear}), std::vector<int>({1, 7, 1999}));
    // The dates follow the date order the options ask for, with their
    // four-digit years: a span of decades read with two runs backwards.
    COptions options;
    // The formatting code keeps the pointer: the loop changes m_nDate afterwards without
    // installing the options again, and the new order takes effect.
    InstallFormattingOptions(&options);
    // The years follow from the ages: 1999 - 68 = 1931 and 1999 - 15 = 1984 for a manager, 1999 -
    // 50 = 1949 and 1999 - 14 = 1985 for a player. Date order 0 puts the day first, 1 the month
    // and 2 the year. The escape \xe0 is a single byte, the accented a of the game's one-byte
    // text.
    const struct {
        const char* pszWho;
        CEditorDocument::AGES ages;
        int nYoungest, nOldest;
        uint8_t byDateOrder;
        const char* pszPeriod;
    } cases[] = {
        {"manager", CEditorDocument::kManagerAges, 15, 68, 0,
         "du 01/07/1931 au 01/07/1984 : un manager a de 15 \xe0 68 ans le 01/07/1999"},
        {"player", CEditorDocument::kPlayerAges, 14, 50, 0,
         "du 01/07/1949 au 01/07/1985 : un joueur a de 14 \xe0 50 ans le 01/07/1999"},
        {"manager", CEditorDocument::kManagerAges, 15, 68, 1,
         "du 07/01/1931 au 07/01/1984 : un manager a de 15 \xe0 68 ans le 07/01/1999"},
        {"player", CEditorDocument::kPlayerAges, 14, 50, 2,
         "du 1949/07/01 au 1985/07/01 : un joueur a de 14 \xe0 50 ans le 1999/07/01"},
    };
    for (const auto& test : cases) {
        options.m_nDate = test.byDateOrder;
        const std::string message = m_pDocument->BirthDateRefusal(test.ages);
        // The text must not speak of today, since the ages are counted on the world's first day.
        EXPECT_EQ(message.find("Aujourd'hui"), std::string::npos) << message;
        EXPECT_NE(message.find(test.pszPeriod), std::string::npos) << test.pszWho << ": " << message;
        // The dates the message names are the ends the check lets through.
        const DATERECORD oldest{static_cast<uint16_t>(start.wYear - test.nOldest), start.byMonth, start.byDay};
        const DATERECORD youngest{static_cast<uint16_t>(start.wYear - test.nYoungest), start.byMonth, start.byDay};
        // Both ends belong to the period: someone exactly 68 or exactly 15 on the first day may be
        // a manager.
        EXPECT_TRUE(m_pDocument->IsBirthDateAllowed(oldest, test.ages)) << test.pszWho;
        EXPECT_TRUE(m_pDocument->IsBirthDateAllowed(youngest, test.ages)) << test.pszWho;
        // One year past each end: for a manager, 1 July 1930 would make him 69 and 1 July 1985
        // only 14, so both are refused.
        const DATERECORD older{static_cast<uint16_t>(oldest.wYear - 1), start.byMonth, start.byDay};
        const DATERECORD younger{static_cast<uint16_t>(youngest.wYear + 1), start.byMonth, start.byDay};
        EXPECT_FALSE(m_pDocument->IsBirthDateAllowed(older, test.ages)) << test.pszWho;
        EXPECT_FALSE(m_pDocument->IsBirthDateAllowed(younger, test.ages)) << test.pszWho;
    }
    // The options are local to this test, so the pointer has to be withdrawn before they go out of
    // scope.
    InstallFormattingOptions(nullptr);
}

TEST_F(EditorDocumentTest, AManagersOldestBirthDateAllowedIsOneTheDatabaseKeeps)
{
    // The database reads a manager born before 1931 back as born in 1970:
    // the editor stops the ages there, while a player may be older.
    const DATERECORD oldest{1931, 7, 1}, older{1930, 12, 31};
    EXPECT_TRUE(m_pDocument->IsBirthDateAllowed(oldest, CEditorDocument::kManagerAges));
    // One day earlier than the oldest date allowed: he would be 68 years and a day old when the
    // world starts, and the limit is 68 to the day.
    EXPECT_FALSE(m_pDocument->IsBirthDateAllowed({1931, 6, 30}, CEditorDocument::kManagerAges));
    EXPECT_TRUE(m_pDocument->IsBirthDateAllowed({1949, 7, 1}, CEditorDocument::kPlayerAges));

    // Stored anyway, as a record could be, each date comes back as the
    // database keeps it.
    const std::vector<CClubDatabase*> clubs = m_pDocument->GetClubs(m_pDocument->GetCountries().front());
    // Two clubs give two managers, so a single save and reload covers both dates.
    ASSERT_GE(clubs.size(), 2u);
    const std::pair<CClubDatabase*, DATERECORD> managers[] = {{clubs[0], oldest}, {clubs[1], older}};
    for (const auto& [pClub, birth] : managers) {
        CManagerDatabase* pManager = pClub->GetManager();
        ASSERT_NE(pManager, nullptr);
        // ApplyManager stores the date without judging its age, so it takes 31 December 1930
        // although IsBirthDateAllowed would refuse it. Checking the period is up to the caller.
        ASSERT_TRUE(m_pDocument->ApplyManager(pManager, pManager->GetFirstName(), pManager->GetLastName(), birth,
                                              pManager->m_byRating, pManager->m_byNationality));
    }
    std::string message;
    ASSERT_TRUE(Save(message)) << message;
    const ID_CLUB idKept = clubs[0]->GetID(), idReset = clubs[1]->GetID();
    Reopen();
    // Copied by value out of the freshly loaded records. The date from 1931 comes back unchanged,
    // the one from 1930 as 1 January 1970.
    const DATERECORD kept = m_pHandler->GetClubFromID(idKept)->GetManager()->m_DateOfBirth;
    const DATERECORD reset = m_pHandler->GetClubFromID(idReset)->GetManager()->m_DateOfBirth;
    EXPECT_EQ(std::vector<int>({kept.wYear, kept.byMonth, kept.byDay}), std::vector<int>({1931, 7, 1}));
    EXPECT_EQ(std::vector<int>({reset.wYear, reset.byMonth, reset.byDay}), std::vector<int>({1970, 1, 1}));
}

TEST(EditorDocument, AMissingOrDamagedDatabaseIsRefusedWithAMessage)
{
    EditorFolder folder;
    // Declared after the folder so that it is destroyed first, and the former current folder is
    // back before the test folder goes.
    CurrentFolder current(folder.Path());
    const std::string whole = ReadBytes(folder.Database());
    // The stream is a temporary, so the file is flushed and closed at the end of the statement and
    // is complete when Load opens it.
    std::ofstream(folder.Path() / "Data" / "short.bin", std::ios::binary) << whole.substr(0, whole.size() / 2);
    std::string garbage = whole;
    // Overwriting single bytes keeps the size right, so the damage has to be noticed in the
    // contents. The bytes before the starting offset stay intact.
    for (size_t i = 7040; i < garbage.size(); i += 97)
        garbage[i] = static_cast<char>(0xFF);
    std::ofstream(folder.Path() / "Data" / "garbled.bin", std::ios::binary) << garbage;

    // The first of these files is not created at all, the second is cut in half and the third has
    // the right length but damaged contents.
    for (const char* pszPath : {"Data\\none.bin", "Data\\short.bin", "Data\\garbled.bin"}) {
        // A new handler and document for each path, so that no result depends on the refusal
        // before it.
        CDatabaseHandler handler;
        CEditorDocument document(handler);
        std::string message;
        EXPECT_FALSE(document.Load(pszPath, message)) << pszPath;
        EXPECT_NE(message.find(pszPath), std::string::npos) << message;
        EXPECT_FALSE(handler.IsDatabaseLoaded());
        // The paths given here are those of the intact files: a document that loaded nothing must
        // not write its empty world over them.
        EXPECT_FALSE(document.Save(kFirst, kLast, kDatabase, message));
    }
}

// A dictionary file rebuilt from its names, with the count it claims.
std::string DictionaryFile(const std::string& header, const std::vector<std::string>& names, uint32_t dwCount)
{
    // The layout is four bytes kept from the header, the count in four bytes, four more bytes
    // kept, then the names from byte 12. The count is a parameter of its own so that a file can
    // claim more names than it holds.
    std::string file = header.substr(0, 4);
    // Writes the count with its lowest byte first: 300 is 0x12C and becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        file += static_cast<char>((dwCount >> (8 * i)) & 0xFF);
    file += header.substr(8, 4);
    // Each name is followed by a zero byte, including the last one.
    for (const std::string& name : names)
        file += name + '\0';
    return file;
}

TEST(EditorDocument, DictionariesThatAreNotTheDatabasesOwnAreRefusedWithAMessage)
{
    const std::string firstFile = ReadBytes(EditorFolder::Generated("Data/Names/FirstNames.dat"));
    const std::string lastFile = ReadBytes(EditorFolder::Generated("Data/Names/LastNames.dat"));
    // The reverse of DictionaryFile: skips the 12 header bytes and cuts at each zero byte. With
    // 'Abc' and 'De' after the header, i is 12 and j 15, then i is 16 and j 18, and i = 19 is the
    // end. It relies on the last name having its zero byte too.
    const auto split = [](const std::string& file) {
        std::vector<std::string> names;
        for (size_t i = 12, j; i < file.size(); i = j + 1) {
            j = file.find('\0', i);
            names.push_back(file.substr(i, j - i));
        }
        return names;
    };
    const std::vector<std::string> firstNames = split(firstFile), lastNames = split(lastFile);
    ASSERT_GT(lastNames.size(), 2u);
    // Takes the list by value, so the caller's list stays whole for the other cases.
    const auto without = [](std::vector<std::string> names, size_t nIndex) {
        names.erase(names.begin() + static_cast<long>(nIndex));
        return names;
    };
    // The dictionaries end with names nobody need bear: the last one somebody
    // bears is found on the intact world.
    size_t nLastBorne = 0;
    {
        EditorFolder folder;
        CurrentFolder current(folder.Path());
        CDatabaseHandler handler;
        // Loads through the world file directly, without a document, as all that is needed is a
        // walk over everyone's last name. The block ends the handler and the current folder before
        // the damaged cases are set up.
        ASSERT_TRUE(handler.WorldFile().LoadFile(kDatabase));
        // std::find compares a string with a C string here, so names are matched by their text and
        // not by address. The greatest index met is that of the last name somebody bears.
        ForEachPersonName(handler, NAMEDICTIONARY_LAST, [&](const char*& pszName, uint32_t&) {
            const auto it = std::find(lastNames.begin(), lastNames.end(), pszName);
            nLastBorne = std::max(nLastBorne, static_cast<size_t>(it - lastNames.begin()));
        });
    }
    // A name missing from the list would make find return its end and so give an index equal to
    // the size, which this refuses.
    ASSERT_LT(nLastBorne, lastNames.size());
    // The end of the range is excluded: with nLastBorne at 5, names 0 to 4 are kept and name 5,
    // which somebody bears, is gone together with the unused ones after it.
    const std::vector<std::string> toLastBorne(lastNames.begin(), lastNames.begin() + static_cast<long>(nLastBorne));
    // The names and their count stay right, and only the sorting is broken.
    auto swapped = firstNames;
    std::swap(swapped[0], swapped[1]);
    const auto count = [](const std::vector<std::string>& names) { return static_cast<uint32_t>(names.size()); };
    // Where names are taken out, the header counts exactly those left, so the file agrees with
    // itself and only its mismatch with the database can give it away. In the other cases the
    // order, the count or the length is wrong. Cutting three bytes removes the last zero byte and
    // two bytes before it, while the header still counts every name.
    const struct {
        const char* pszCase;
        bool bLast;  // which dictionary is damaged
        std::string file;
    } cases[] = {
        {"the last names from the last one borne taken out", true, DictionaryFile(lastFile, toLastBorne, count(toLastBorne))},
        {"the first of the last names taken out", true, DictionaryFile(lastFile, without(lastNames, 0), count(lastNames) - 1)},
        {"a last name in the middle taken out", true, DictionaryFile(lastFile, without(lastNames, lastNames.size() / 2), count(lastNames) - 1)},
        {"first names out of order", false, DictionaryFile(firstFile, swapped, count(firstNames))},
        {"more first names counted than held", false, DictionaryFile(firstFile, firstNames, count(firstNames) + 5)},
        {"no first names at all", false, DictionaryFile(firstFile, {}, 0)},
        {"the last names cut inside a name", true, lastFile.substr(0, lastFile.size() - 3)},
        {"the last names' header alone", true, lastFile.substr(0, 12)},
        {"an empty last-names file", true, ""},
    };
    for (const auto& test : cases) {
        EditorFolder folder;
        // The damaged file has to be in place before the handler is built, because the handler
        // reads the dictionaries of the current folder when it is constructed.
        std::ofstream(test.bLast ? folder.LastNames() : folder.FirstNames(), std::ios::binary | std::ios::trunc)
            << test.file;
        CurrentFolder current(folder.Path());
        CDatabaseHandler handler;
        CEditorDocument document(handler);
        std::string message;
        EXPECT_FALSE(document.Load(kDatabase, message)) << test.pszCase;
        EXPECT_FALSE(message.empty()) << test.pszCase;
        // Neither the document nor the handler may count as loaded, or a later save could write a
        // world whose names do not match.
        EXPECT_FALSE(document.IsLoaded()) << test.pszCase;
        EXPECT_FALSE(handler.IsDatabaseLoaded()) << test.pszCase;
        EXPECT_FALSE(document.Save(kFirst, kLast, kDatabase, message)) << test.pszCase;
        // The refused save must not have touched the intact database, though its path was passed.
        EXPECT_EQ(ReadBytes(folder.Database()), ReadBytes(EditorFolder::Generated("Data/Data.bin"))) << test.pszCase;
    }
}

TEST(EditorDocument, BirthDatesAreCheckedAgainstTheirPeriod)
{
    // A fixed day instead of the computer's date, so the results below hold whenever the test
    // runs.
    const DATERECORD today{2001, 7, 1};
    const struct {
        DATERECORD birth;
        bool bAccepted;
    } cases[] = {
        {{1986, 7, 1}, true},   // 15 to the day
        {{1986, 7, 2}, false},  // a day short of 15
        {{1911, 7, 1}, true},   // 90 to the day
        {{1911, 6, 30}, false}, // older than 90
        {{2092, 7, 1}, false},  // in the future
        {{1960, 2, 30}, false}, // no such day
    };
    // The period is given as 90 years back to 15 years back, the nearer end as a negative offset:
    // 2001 - 90 = 1911 and 2001 - 15 = 1986, each on 1 July, both included. The int casts print
    // the month and day as numbers and not as characters.
    for (const auto& test : cases)
        EXPECT_EQ(CEditorDocument::IsBirthDateInRange(test.birth, today, 90, -15), test.bAccepted)
            << test.birth.wYear << "-" << int(test.birth.byMonth) << "-" << int(test.birth.byDay);
}

TEST(EditorDocument, AFieldsTextIsRefusedWhenItIsNoFigureOfItsRangeOrABlankName)
{
    // Both limits belong to the range. The text must be digits from start to end, so '7a' and ' 7'
    // are refused, unlike names, where outer spaces are merely trimmed. The last figure does not
    // fit a 32-bit int and must be refused, not wrapped into the range.
    const struct {
        const char* pszText;
        int nMinimum, nMaximum;
        bool bRefused;
    } figures[] = {
        {"0", 0, 100, false},  {"100", 0, 100, false}, {"101", 0, 100, true},   {"99", 0, 99, false},
        {"100", 0, 99, true},  {"", 0, 100, true},     {"7a", 0, 100, true},    {" 7", 0, 100, true},
        {"-1", 0, 100, true},  {"5", 6, 9, true},      {"99999999999", 0, 100, true},
    };
    for (const auto& test : figures) {
        // An empty text means that the figure is accepted; otherwise it is the message to show.
        const std::string refusal = CEditorDocument::FigureRefusal(test.pszText, test.nMinimum, test.nMaximum);
        EXPECT_EQ(!refusal.empty(), test.bRefused) << "'" << test.pszText << "' " << test.nMinimum << "-" << test.nMaximum;
        // The refusal gives the range to put it right with.
        if (test.bRefused) {
            // For the range 0 to 100 the message must contain '0 et 100'.
            EXPECT_NE(refusal.find(std::to_string(test.nMinimum) + " et " + std::to_string(test.nMaximum)),
                      std::string::npos)
                << refusal;
        }
    }
    for (const char* pszBlank : {"", " ", "    "})
        EXPECT_FALSE(CEditorDocument::NameRefusal(pszBlank).empty()) << "'" << pszBlank << "'";
    // A leading space is no reason to refuse, as it is dropped when the name is stored. An
    // accented letter in the game's one-byte text, here \xf3, is accepted as well.
    for (const char* pszName : {"A", " Aabelmeer", "Van Dijk", "Z\xf3lc"})
        EXPECT_TRUE(CEditorDocument::NameRefusal(pszName).empty()) << pszName;
    // A letter typed that the game cannot show arrives as '?': the refusal
    // names the name it is in.
    const std::string refusal = CEditorDocument::NameRefusal("Ivan ?uk");
    // The name is quoted whole, so that the user can see which of the names typed has the letter
    // that was lost.
    EXPECT_NE(refusal.find("'Ivan ?uk'"), std::string::npos) << refusal;
}

}  // namespace
