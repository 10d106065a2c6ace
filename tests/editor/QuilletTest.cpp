// Quillet used as a person would, through its script driver, in a private
// runtime folder: an edited club and a renamed player saved to disk through
// the one file picker, a file typed into it (bad ones refused),
// a cancelled and a failed save that write nothing, and a damaged database
// or name dictionary met with a message instead of a crash.
#include "EditorFolder.h"

#include "../shell/ScriptedProgram.h"

#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CNameDictionary.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/NationalityTable.h"
#include "world/files/CWorldFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <strings.h>
#include <cstdlib>
#include <vector>
#include <string>

namespace {

using editor_test::EditorFolder;
using editor_test::ReadBytes;
namespace fs = std::filesystem;

std::string Repeated(const std::string& line, int n)
{
    std::string lines;
    for (int i = 0; i < n; ++i)
        lines += line;
    return lines;
}

// The screen's places: the third club of the list, the long-name field, the
// apply button, the first squad row, the player popup's last-name field and
// OK, the save and quit buttons, and the answers of a question.
const std::string kPickClub = "click 240 270\n";
const std::string kLongName = "click 240 115\n";
const std::string kApply = "click 740 545\n";
const std::string kEditFirstPlayer = "dblclick 530 316\n";
const std::string kPlayerLastName = "click 480 130\n";
const std::string kPlayerOk = "click 662 118\n";
const std::string kSave = "click 544 545\n";
const std::string kQuit = "click 642 545\n";
const std::string kYes = "click 348 362\n";
const std::string kNo = "click 452 362\n";
const std::string kOk = "click 400 362\n";
// The file picker's buttons; its name field has the keys when it opens.
const std::string kPickerSave = "click 620 437\n";
const std::string kPickerCancel = "click 620 471\n";
const std::string kClearName = Repeated("key Backspace\n", 60);
// The About button and the About box's OK.
const std::string kAbout = "click 673 25\n";
const std::string kAboutOk = "click 400 360\n";

// Takes the proposed database in the picker that is open, and answers the
// one question before its files are replaced (the box grows with the list of
// files; Return is its yes).
const std::string kTakeProposed = kPickerSave + "wait 50\n" + "key Return\n" + "wait 50\n";
// A save over the files that were read.
const std::string kSaveInPlace = kSave + "wait 100\n" + kTakeProposed;

// A shot for a person to look at, when BRELLOX_SHOTS names a folder.
std::string Shot(const std::string& name)
{
    const char* pszFolder = std::getenv("BRELLOX_SHOTS");
    return pszFolder ? "shot " + std::string(pszFolder) + "/" + name + "\n" : std::string();
}

std::string Type(const std::string& text) { return kClearName + "type " + text + "\n"; }

// Renames the third club of the list and applies it.
const std::string kRenameClub = kPickClub + kLongName + Repeated("key Backspace\n", 30) + "type Wendelmoor Athletic\n" + kApply;

TEST(Quillet, SavesAnEditedClubAndARenamedPlayerWithTheirDictionary)
{
    EditorFolder folder;
    const std::string lastNamesBefore = ReadBytes(folder.LastNames());
    // The one picker proposes the database that was read; taking it asks
    // once before replacing it and the two dictionaries beside it.
    const std::string script = "wait 100\n" + Shot("editor-main.png") + kRenameClub + kEditFirstPlayer + "wait 100\n" +
                               Shot("editor-player.png") + kPlayerLastName + Repeated("key Backspace\n", 26) +
                               "type Aabelmeer\n" + kPlayerOk + kSave + "wait 100\n" + Shot("editor-picker.png") +
                               kPickerSave + "wait 50\n" + Shot("editor-replace.png") + "key Return\n" + "wait 50\n" +
                               Shot("editor-saved.png") + kOk + kQuit + kYes + "wait 2000\nquit\n";
    const ScriptedRun run = RunScriptedProgram("Quillet", folder.Path().string(), script, false, 120,
                                               folder.Path().c_str());
    ASSERT_EQ(run.nExitCode, 0) << run.output;

    EXPECT_NE(ReadBytes(folder.Database()).find("Wendelmoor Athletic"), std::string::npos);
    CNameDictionary before, after;
    ASSERT_TRUE(before.Load(EditorFolder::Generated("Data/Names/LastNames.dat").c_str(), true));
    ASSERT_TRUE(after.Load(folder.LastNames().c_str(), true));
    EXPECT_EQ(after.GetCount(), before.GetCount() + 1);
    EXPECT_STREQ(after.GetName(0), "Aabelmeer");
    EXPECT_EQ(ReadBytes(folder.FirstNames()), ReadBytes(EditorFolder::Generated("Data/Names/FirstNames.dat")));
}

// The nationality of the manager of the club of that name in a saved
// database; 0 when there is no such club or manager.
int ManagerNationality(const EditorFolder& folder, const std::string& clubName)
{
    CurrentFolder current(folder.Path());
    CDatabaseHandler handler;
    if (!handler.AreFixedTablesLoaded() || !handler.WorldFile().LoadFile("Data\\Data.bin"))
        return 0;
    handler.SetupPointers();
    for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>())
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>())
                if (clubName == pClub->GetName() && pClub->GetManager())
                    return pClub->GetManager()->m_byNationality;
    return 0;
}

TEST(Quillet, ANationalityFarDownTheDropDownIsReachedThroughItsScrollBar)
{
    EditorFolder folder;
    // The manager's drop-down opened, its bar's down arrow held to the end
    // of the list, and the last row taken.
    const std::string script = "wait 100\n" + kRenameClub + "click 758 228\nwait 50\n" +
                               Repeated("click 758 507\n", 120) + Shot("editor-nationalities.png") +
                               "click 600 498\nwait 50\n" + kApply + kSaveInPlace + kOk + kQuit + kYes +
                               "wait 2000\nquit\n";
    const ScriptedRun run = RunScriptedProgram("Quillet", folder.Path().string(), script, false, 120,
                                               folder.Path().c_str());
    ASSERT_EQ(run.nExitCode, 0) << run.output;
    EXPECT_EQ(ManagerNationality(folder, "Wendelmoor Athletic"), NATIONALITY_COUNT);
}

// The birth date of the player, or else the club manager, of that last name
// in a saved database; all zero when there is none.
DATERECORD BirthDateOf(const EditorFolder& folder, const std::string& lastName)
{
    CurrentFolder current(folder.Path());
    CDatabaseHandler handler;
    if (!handler.AreFixedTablesLoaded() || !handler.WorldFile().LoadFile("Data\\Data.bin"))
        return {};
    handler.SetupPointers();
    for (int i = 1; i <= handler.Identifiers().GetPlayerTableSize(); ++i)
        if (const CPlayerDatabase* pPlayer = handler.GetPlayerFromID(static_cast<ID_PLAYER>(i)))
            if (lastName == pPlayer->GetLastName())
                return pPlayer->m_DateOfBirth;
    for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>())
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>())
                if (const CManagerDatabase* pManager = pClub->GetManager();
                    pManager && lastName == pManager->GetLastName())
                    return pManager->m_DateOfBirth;
    return {};
}

TEST(Quillet, ABirthDateIsTypedFieldByFieldThroughADayItsMonthLacks)
{
    EditorFolder folder;
    // February first, then the 30th (no such day yet), then April; the
    // player is renamed to be found again.
    const std::string kDay = "click 190 160\n", kMonth = "click 220 160\n";
    const std::string kClear = Repeated("key Backspace\n", 4);
    const std::string script = "wait 100\n" + kPickClub + kEditFirstPlayer + "wait 100\n" + kPlayerLastName +
                               Repeated("key Backspace\n", 26) + "type Aabelmeer\n" + kMonth + kClear + "type 2\n" +
                               kDay + kClear + "type 30\n" + kMonth + kClear + "type 4\n" + kPlayerLastName +
                               "wait 50\n" + Shot("editor-birth-date.png") + kPlayerOk + kSaveInPlace + kOk + kQuit +
                               kYes + "wait 2000\nquit\n";
    const ScriptedRun run = RunScriptedProgram("Quillet", folder.Path().string(), script, false, 120,
                                               folder.Path().c_str());
    ASSERT_EQ(run.nExitCode, 0) << run.output;
    const DATERECORD birth = BirthDateOf(folder, "Aabelmeer");
    EXPECT_EQ(birth.byDay, 30);
    EXPECT_EQ(birth.byMonth, 4);
}

TEST(Quillet, ABirthDateIsTypedInTheOrderTheDateOptionWritesDates)
{
    // Year/month/day: the player popup's year field comes first, then the
    // month, then the day.
    EditorFolder folder;
    const fs::path options = folder.Path() / "brellox/Software/TolvaneSystems/KAVO/Options.cfg";
    fs::create_directories(options.parent_path());
    std::ofstream(options) << "Date=2\n";
    const std::string kClear = Repeated("key Backspace\n", 4);
    const std::string script = "wait 100\n" + kPickClub + kEditFirstPlayer + "wait 100\n" + kPlayerLastName +
                               Repeated("key Backspace\n", 26) + "type Aabelmeer\nclick 200 160\n" + kClear +
                               "type 1980\nclick 240 160\n" + kClear + "type 4\nclick 270 160\n" + kClear +
                               "type 30\n" + kPlayerLastName + "wait 50\n" + Shot("editor-date-order.png") + kPlayerOk +
                               kSaveInPlace + kOk + kQuit + kYes + "wait 2000\nquit\n";
    const ScriptedRun run = RunScriptedProgram("Quillet", folder.Path().string(), script, false, 120,
                                               folder.Path().c_str());
    ASSERT_EQ(run.nExitCode, 0) << run.output;
    const DATERECORD birth = BirthDateOf(folder, "Aabelmeer");
    EXPECT_EQ(birth.wYear, 1980);
    EXPECT_EQ(birth.byMonth, 4);
    EXPECT_EQ(birth.byDay, 30);
}

TEST(Quillet, TabGoesFromANameThroughTheBirthDateInTheOrderItsFieldsStand)
{
    // The manager's and a player's birth dates typed with Tab alone after
    // the last name, in the order the Date option sets the fields.
    const struct {
        const char* pszOption;
        const char* pszManager[3];
        const char* pszPlayer[3];
    } cases[] = {
        {"Date=0\n", {"12", "3", "1961"}, {"30", "4", "1980"}},
        {"Date=2\n", {"1961", "3", "12"}, {"1980", "4", "30"}},
    };
    const std::string kClear = Repeated("key Backspace\n", 26);
    const auto tabbed = [&](const char* const(&fields)[3]) {
        std::string keys;
        for (const char* pszField : fields)
            keys += "key Tab\n" + Repeated("key Backspace\n", 4) + "type " + pszField + "\n";
        return keys;
    };
    for (const auto& test : cases) {
        EditorFolder folder;
        const fs::path options = folder.Path() / "brellox/Software/TolvaneSystems/KAVO/Options.cfg";
        fs::create_directories(options.parent_path());
        std::ofstream(options) << test.pszOption;
        const std::string script = "wait 100\n" + kPickClub + "click 640 132\n" + kClear + "type Aabelmeer\n" +
                                   tabbed(test.pszManager) + kApply + kEditFirstPlayer + "wait 100\n" +
                                   kPlayerLastName + kClear + "type Aabelvoort\n" + tabbed(test.pszPlayer) +
                                   "wait 50\n" + Shot("editor-tab.png") + kPlayerOk + kSaveInPlace + kOk + kQuit +
                                   kYes + "wait 2000\nquit\n";
        const ScriptedRun run =
            RunScriptedProgram("Quillet", folder.Path().string(), script, false, 120, folder.Path().c_str());
        ASSERT_EQ(run.nExitCode, 0) << run.output;
        const DATERECORD manager = BirthDateOf(folder, "Aabelmeer");
        const DATERECORD player = BirthDateOf(folder, "Aabelvoort");
        EXPECT_EQ(std::vector<int>({manager.byDay, manager.byMonth, manager.wYear}), std::vector<int>({12, 3, 1961}))
            << test.pszOption;
        EXPECT_EQ(std::vector<int>({player.byDay, player.byMonth, player.wYear}), std::vector<int>({30, 4, 1980}))
            << test.pszOption;
    }
}

// The full names of the players and of the clubs' managers of that last
// name in a saved database.
std::vector<std::string> PeopleNamed(const EditorFolder& folder, const std::string& lastName)
{
    CurrentFolder current(folder.Path());
    CDatabaseHandler handler;
    std::vector<std::string> people;
    if (!handler.AreFixedTablesLoaded() || !handler.WorldFile().LoadFile("Data\\Data.bin"))
        return people;
    handler.SetupPointers();
    for (int i = 1; i <= handler.Identifiers().GetPlayerTableSize(); ++i)
        if (const CPlayerDatabase* pPlayer = handler.GetPlayerFromID(static_cast<ID_PLAYER>(i)))
            if (lastName == pPlayer->GetLastName())
                people.push_back(std::string("player ") + pPlayer->GetFirstName() + " " + pPlayer->GetLastName());
    for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>())
        for (const CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>())
                if (const CManagerDatabase* pManager = pClub->GetManager())
                    if (lastName == pManager->GetLastName())
                        people.push_back(std::string("manager ") + pManager->GetFirstName() + " " +
                                         pManager->GetLastName());
    std::sort(people.begin(), people.end());
    return people;
}

TEST(Quillet, NamesAsLongAsADictionaryHoldsAreTypedWhole)
{
    EditorFolder folder;
    // Twenty-six letters, the most a name may have, typed as the first
    // club's manager's names and the first player's.
    const std::string first = "Maximilianoalexandrejoseph", last = "Vandermeulenbroeckhovenaar";
    ASSERT_EQ(first.size(), CNameDictionary::kMaxNameLength);
    ASSERT_EQ(last.size(), CNameDictionary::kMaxNameLength);
    const std::string kClear = Repeated("key Backspace\n", 30);
    const std::string script = "wait 100\nclick 600 106\n" + kClear + "type " + first + "\nclick 600 132\n" + kClear +
                               "type " + last + "\n" + kApply + kEditFirstPlayer + "wait 100\nclick 200 130\n" +
                               kClear + "type " + first + "\n" + kPlayerLastName + kClear + "type " + last + "\n" +
                               "wait 50\n" + Shot("editor-long-names.png") + kPlayerOk + kSaveInPlace + kOk + kQuit +
                               kYes + "wait 2000\nquit\n";
    const ScriptedRun run = RunScriptedProgram("Quillet", folder.Path().string(), script, false, 120,
                                               folder.Path().c_str());
    ASSERT_EQ(run.nExitCode, 0) << run.output;
    EXPECT_EQ(PeopleNamed(folder, last),
              (std::vector<std::string>{"manager " + first + " " + last, "player " + first + " " + last}));
}

TEST(Quillet, EnterInAFieldAppliesWhatWasTypedAsTheApplyButtonDoes)
{
    EditorFolder folder;
    // A club renamed and a player given a new last name, each ended by
    // Enter alone: another club is chosen after the rename (which drops
    // what was not applied) and the player popup is cancelled, so only
    // Enter can have stored either.
    const std::string kPlayerCancel = "click 662 152\n";
    const std::string script = "wait 100\n" + kPickClub + kLongName + Repeated("key Backspace\n", 30) +
                               "type Wendelmoor Athletic\nkey Return\nwait 50\nclick 240 240\nwait 50\n" +
                               kEditFirstPlayer + "wait 100\n" + kPlayerLastName + Repeated("key Backspace\n", 30) +
                               "type Aabelmeer\nkey Return\n" + "wait 50\n" + Shot("editor-enter.png") + kPlayerCancel +
                               "wait 50\n" + kSaveInPlace + kOk + kQuit + kYes + "wait 2000\nquit\n";
    const ScriptedRun run = RunScriptedProgram("Quillet", folder.Path().string(), script, false, 120,
                                               folder.Path().c_str());
    ASSERT_EQ(run.nExitCode, 0) << run.output;
    EXPECT_NE(ReadBytes(folder.Database()).find("Wendelmoor Athletic"), std::string::npos);
    EXPECT_EQ(PeopleNamed(folder, "Aabelmeer").size(), 1u);
}

TEST(Quillet, AFieldThatRefusesItsTextKeepsApplyOffAndStoresNothingOfTheChange)
{
    // The club renamed with a figure out of its range or left empty, or the
    // manager's birth date taken past his ages; a player renamed with a
    // shirt number out of range or a day his month lacks. Apply or OK is
    // pressed, then Enter in the field, each refusal read, and the change
    // dropped by choosing another club or cancelling the popup. The shown
    // club's short name is then changed, to see the save made, and the save
    // holds none of the change.
    const std::string kClear = Repeated("key Backspace\n", 4);
    const std::string kDropClub = "click 240 240\nwait 50\n";
    const std::string kPlayerCancel = "click 662 152\nwait 50\n";
    const std::string kRenameClubUnapplied = kRenameClub.substr(0, kRenameClub.size() - kApply.size());
    const std::string kRenamePlayer =
        kPickClub + kEditFirstPlayer + "wait 100\n" + kPlayerLastName + Repeated("key Backspace\n", 30) + "type Aabelmeer\n";
    const auto typed = [&](const std::string& field, const std::string& text) {
        return "click " + field + "\n" + kClear + (text.empty() ? "" : "type " + text + "\n");
    };
    const auto pressed = [&](const std::string& button, const std::string& field) {
        return button + "wait 50\n" + kOk + "click " + field + "\nkey Return\nwait 50\n" + kOk;
    };
    const struct {
        const char* pszCase;
        std::string script;
    } cases[] = {
        {"club reputation 150", kRenameClubUnapplied + typed("150 175", "150") + pressed(kApply, "150 175") + kSave +
                                    "wait 100\n" + kOk + kDropClub},
        {"club rating empty", kRenameClubUnapplied + typed("150 205", "") + pressed(kApply, "150 205") + kDropClub},
        {"manager born two centuries ago",
         kRenameClubUnapplied + typed("610 164", "1801") + pressed(kApply, "610 164") + kDropClub},
        {"shirt number 99", kRenamePlayer + typed("500 159", "99") + pressed(kPlayerOk, "500 159") + kPlayerCancel},
        {"30 February", kRenamePlayer + typed("220 160", "2") + typed("190 160", "30") +
                            Shot("editor-refused-date.png") + pressed(kPlayerOk, "190 160") + kPlayerCancel},
    };
    // The short name: a long name left in its field by a drop that failed
    // would be stored with it.
    const std::string kMarkClub = "click 240 145\n" + Repeated("key Backspace\n", 30) + "type Korrelbeek\n" + kApply;
    for (const auto& test : cases) {
        EditorFolder folder;
        const std::string script =
            "wait 100\n" + test.script + kMarkClub + kSaveInPlace + kOk + kQuit + kYes + "wait 2000\nquit\n";
        const ScriptedRun run = RunScriptedProgram("Quillet", folder.Path().string(), script, false, 120,
                                                   folder.Path().c_str());
        EXPECT_EQ(run.nExitCode, 0) << test.pszCase << "\n" << run.output;
        const std::string saved = ReadBytes(folder.Database());
        if (saved.find("Korrelbeek") == std::string::npos) {
            ADD_FAILURE() << test.pszCase << ": nothing was saved";
            continue;
        }
        EXPECT_EQ(saved.find("Wendelmoor Athletic"), std::string::npos) << test.pszCase;
        EXPECT_TRUE(PeopleNamed(folder, "Aabelmeer").empty()) << test.pszCase;
    }
}

TEST(Quillet, ARefusedFieldPutRightLetsTheChangeBeStored)
{
    // A shirt number out of range is refused, then a number in range typed:
    // OK stores the renamed player (and tells of the swap with the mate who
    // wore the number).
    EditorFolder folder;
    const std::string kClear = Repeated("key Backspace\n", 4);
    const std::string script = "wait 100\n" + kPickClub + kEditFirstPlayer + "wait 100\n" + kPlayerLastName +
                               Repeated("key Backspace\n", 30) + "type Aabelmeer\nclick 500 159\n" + kClear +
                               "type 99\n" + kPlayerOk + "wait 50\n" + Shot("editor-refused-shirt.png") + kOk +
                               "click 500 159\n" + kClear + "type 9\n" + kPlayerOk + "wait 50\n" + kOk + kSaveInPlace +
                               kOk + kQuit + kYes + "wait 2000\nquit\n";
    const ScriptedRun run = RunScriptedProgram("Quillet", folder.Path().string(), script, false, 120,
                                               folder.Path().c_str());
    ASSERT_EQ(run.nExitCode, 0) << run.output;
    EXPECT_EQ(PeopleNamed(folder, "Aabelmeer").size(), 1u);
}

TEST(Quillet, SavesToAFileTypedInThePickerWithItsDictionariesBesideIt)
{
    EditorFolder folder;
    const fs::path out = folder.Path() / "out";
    fs::create_directories(out);
    const std::string dir = folder.Path().string();
    // A folder that does not exist, then a folder typed to open it and a
    // name without its extension.
    const std::string script = "wait 100\n" + kAbout + "wait 50\n" + Shot("editor-about.png") + kAboutOk + kSave +
                               "wait 100\n" + Type(dir + "/nowhere/World") + kPickerSave + "wait 50\n" +
                               Shot("editor-no-folder.png") + kOk + Type(dir + "/out") + kPickerSave + "wait 50\n" +
                               "type World\n" + Shot("editor-typed.png") + kPickerSave + "wait 100\n" + kOk + kQuit +
                               kYes + "wait 2000\nquit\n";
    const ScriptedRun run = RunScriptedProgram("Quillet", dir, script, false, 120, folder.Path().c_str());
    ASSERT_EQ(run.nExitCode, 0) << run.output;

    EXPECT_FALSE(fs::exists(folder.Path() / "nowhere"));
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(out))
        if (entry.is_regular_file())
            written.push_back(entry.path().lexically_relative(out).string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"Names/FirstNames.dat", "Names/LastNames.dat", "World.bin"}));
    // Nothing was edited: the three are the files that were read.
    EXPECT_EQ(ReadBytes(out / "Names" / "FirstNames.dat"),
              ReadBytes(EditorFolder::Generated("Data/Names/FirstNames.dat")));
    EXPECT_EQ(ReadBytes(out / "Names" / "LastNames.dat"),
              ReadBytes(EditorFolder::Generated("Data/Names/LastNames.dat")));
    EXPECT_EQ(ReadBytes(out / "World.bin"), ReadBytes(folder.Database()));
}

TEST(Quillet, ACancelledOrFailedSaveWritesNothing)
{
    EditorFolder folder;
    const std::string databaseBefore = ReadBytes(folder.Database());
    // A club and a player renamed (a new last name). The first save: not
    // replacing the proposed files keeps the picker open, and it is then
    // cancelled. The second save picks a database file that cannot be
    // created (refused by the picker, or by the save for a user who may
    // write anywhere), and is cancelled too.
    const std::string script = "wait 100\n" + kRenameClub + kEditFirstPlayer + "wait 100\n" + kPlayerLastName +
                               Repeated("key Backspace\n", 26) + "type Aabelmeer\n" + kPlayerOk + kSave + "wait 100\n" +
                               kPickerSave + "wait 50\n" + "key Escape\n" + "wait 50\n" + kPickerCancel + "wait 50\n" +
                               kSave + "wait 100\n" + Type("/proc/self/World.bin") + kPickerSave + "wait 100\n" +
                               Shot("editor-failed.png") + kOk + kPickerCancel + "wait 50\n" + kQuit + kYes +
                               "wait 2000\nquit\n";
    const ScriptedRun run = RunScriptedProgram("Quillet", folder.Path().string(), script, false, 120,
                                               folder.Path().c_str());
    ASSERT_EQ(run.nExitCode, 0) << run.output;

    EXPECT_EQ(ReadBytes(folder.Database()), databaseBefore);
    EXPECT_EQ(ReadBytes(folder.FirstNames()), ReadBytes(EditorFolder::Generated("Data/Names/FirstNames.dat")));
    EXPECT_EQ(ReadBytes(folder.LastNames()), ReadBytes(EditorFolder::Generated("Data/Names/LastNames.dat")));
    for (const auto& entry : fs::directory_iterator(folder.Path() / "Data" / "Names"))
        EXPECT_TRUE(entry.is_symlink() || entry.path().extension() == ".dat") << entry.path();
}

TEST(Quillet, AFieldStillBeingTypedInEndsCleanlyWhenItsPopupOrTheProgramCloses)
{
    // A figure typed and, with the keys still in its field, Escape: the
    // player popup closes (then the program is quit), or the main screen
    // asks to quit.
    const std::string kEscape = "key Escape\nwait 50\n";
    const std::string kQuitAfterPopup = kEscape + kQuit + "wait 50\n" + kYes;
    const struct {
        const char* pszField;
        std::string script;
    } cases[] = {
        {"player's shirt number", kEditFirstPlayer + "wait 100\nclick 500 159\nkey Backspace\ntype 7\n" + kQuitAfterPopup},
        {"player's birth year", kEditFirstPlayer + "wait 100\nclick 260 160\nkey Backspace\ntype 8\n" + kQuitAfterPopup},
        {"manager's birth year", "click 610 164\nkey Backspace\ntype 8\n" + kEscape + kYes},
    };
    for (const auto& test : cases) {
        EditorFolder folder;
        const std::string script = "wait 100\n" + test.script + "wait 2000\nquit\n";
        const ScriptedRun run = RunScriptedProgram("Quillet", folder.Path().string(), script, false, 120,
                                                   folder.Path().c_str());
        EXPECT_EQ(run.nExitCode, 0) << test.pszField << "\n" << run.output;
    }
}

TEST(Quillet, QuitAsksOnlyWhileAChangeWouldBeLost)
{
    // Quit is pressed; a frame later the program still runs (and can take
    // a shot) only when it asked before throwing a change away.
    const struct {
        const char* pszCase;
        std::string before;
        bool bAsks;
    } cases[] = {
        {"nothing edited", "", false},
        {"a club renamed and applied", kRenameClub, true},
        {"a club renamed while still in its field", kPickClub + kLongName + "type X\n", true},
        {"a club renamed and saved", kRenameClub + kSaveInPlace + kOk, false},
    };
    for (const auto& test : cases) {
        EditorFolder folder;
        const fs::path shot = folder.Path() / "still-running.png";
        const std::string script =
            "wait 100\n" + test.before + kQuit + "wait 300\nshot " + shot.string() + "\n" + kYes + "wait 2000\nquit\n";
        const ScriptedRun run =
            RunScriptedProgram("Quillet", folder.Path().string(), script, false, 120, folder.Path().c_str());
        EXPECT_EQ(run.nExitCode, 0) << test.pszCase << "\n" << run.output;
        EXPECT_EQ(fs::exists(shot), test.bAsks) << test.pszCase;
    }
}

TEST(Quillet, ADamagedDatabaseIsReportedAndNothingIsWritten)
{
    EditorFolder folder;
    const std::string whole = ReadBytes(folder.Database());
    const std::string damaged = whole.substr(0, whole.size() / 3);
    std::ofstream(folder.Database(), std::ios::binary | std::ios::trunc) << damaged;
    // The load message, then a save that has nothing to save, then quit.
    const std::string script = "wait 100\n" + Shot("editor-refused.png") + kOk + kSave +
                               "wait 100\n" + kOk + kQuit + kYes + "wait 2000\nquit\n";
    const ScriptedRun run = RunScriptedProgram("Quillet", folder.Path().string(), script, false, 120,
                                               folder.Path().c_str());
    ASSERT_EQ(run.nExitCode, 0) << run.output;
    EXPECT_EQ(ReadBytes(folder.Database()), damaged);
    EXPECT_EQ(ReadBytes(folder.LastNames()), ReadBytes(EditorFolder::Generated("Data/Names/LastNames.dat")));
}

// The league clubs of the country the editor opens on (the first by name),
// in the order its list shows them.
std::vector<std::string> FirstCountrysClubs()
{
    CurrentFolder current(BRELLOX_GAME_DIR);
    CDatabaseHandler handler;
    std::vector<std::string> clubs;
    if (!handler.AreFixedTablesLoaded() || !handler.WorldFile().LoadFile("Data\\Data.bin"))
        return clubs;
    handler.SetupPointers();
    const CCountryDatabase* pFirst = nullptr;
    for (const CCountryDatabase* pCountry : handler.GetCountries().Items<CCountryDatabase>())
        if (!pFirst || strcasecmp(pCountry->GetName(), pFirst->GetName()) < 0)
            pFirst = pCountry;
    if (!pFirst)
        return clubs;
    for (const CDivisionDatabase* pDivision : pFirst->GetDivisions().Items<CDivisionDatabase>())
        if (pDivision->m_byKind == DIVISION_KIND_LEAGUE)
            for (const CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>())
                clubs.push_back(pClub->GetName());
    std::stable_sort(clubs.begin(), clubs.end(),
                     [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    return clubs;
}

TEST(Quillet, ALetterTypedInTheClubListMovesToTheNextClubThatBeginsWithIt)
{
    const std::vector<std::string> clubs = FirstCountrysClubs();
    ASSERT_GT(clubs.size(), 3u);
    // The clubs that begin with a letter, in list order.
    const auto beginning = [&](char c) {
        std::vector<std::string> found;
        for (const std::string& club : clubs)
            if (std::tolower(static_cast<unsigned char>(club[0])) == std::tolower(static_cast<unsigned char>(c)))
                found.push_back(club);
        return found;
    };
    // The letter of the last club, and one of a letter that several share.
    const char cLast = clubs.back()[0];
    char cShared = 0;
    for (const std::string& club : clubs)
        if (beginning(club[0]).size() >= 2 && club[0] != clubs.front()[0]) {
            cShared = club[0];
            break;
        }
    ASSERT_NE(cShared, 0) << "no two clubs share a first letter";
    const struct {
        std::string keys;
        std::string expected;
    } cases[] = {
        {std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(cLast)))), beginning(cLast).front()},
        {std::string(2, cShared), beginning(cShared)[1]},
        // Past the last of the letter's clubs, round to its first.
        {std::string(beginning(cShared).size() + 1, cShared), beginning(cShared).front()},
    };
    for (const auto& test : cases) {
        EditorFolder folder;
        // The first club's row clicked (the list takes the keys), the
        // letters typed, and the club they reach renamed and saved.
        const std::string script = "wait 100\nclick 240 238\ntype " + test.keys + "\n" + "wait 50\n" +
                                   Shot("editor-club-letter.png") + kLongName + Repeated("key Backspace\n", 30) +
                                   "type Wendelmoor Athletic\n" + kApply + kSaveInPlace + kOk + kQuit + kYes +
                                   "wait 2000\nquit\n";
        const ScriptedRun run = RunScriptedProgram("Quillet", folder.Path().string(), script, false, 120,
                                                   folder.Path().c_str());
        ASSERT_EQ(run.nExitCode, 0) << test.keys << "\n" << run.output;
        const std::string saved = ReadBytes(folder.Database());
        EXPECT_NE(saved.find("Wendelmoor Athletic"), std::string::npos) << test.keys;
        EXPECT_EQ(saved.find(test.expected + '\0'), std::string::npos) << test.keys << ": " << test.expected << " kept its name";
    }
}

TEST(Quillet, DamagedFilesAreToldAndTheEditorGoesOnWithNothingToEdit)
{
    const std::string database = ReadBytes(EditorFolder::Generated("Data/Data.bin"));
    const std::string lastNames = ReadBytes(EditorFolder::Generated("Data/Names/LastNames.dat"));
    std::string countries = database;
    // The count of countries, after the date and the world block.
    for (size_t i = 7044; i < 7048; ++i)
        countries[i] = static_cast<char>(0x7F);
    std::string flipped = database;
    for (size_t i = 7048; i < flipped.size(); i += 101)
        flipped[i] = static_cast<char>(~flipped[i]);
    // The dictionary without its first name: every offset after it is off.
    std::string shifted = lastNames.substr(0, 12) + lastNames.substr(lastNames.find('\0', 12) + 1);
    const uint32_t nCount = static_cast<uint8_t>(shifted[4]) | static_cast<uint8_t>(shifted[5]) << 8 |
                            static_cast<uint8_t>(shifted[6]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(shifted[7])) << 24;
    for (int i = 0; i < 4; ++i)
        shifted[4 + static_cast<size_t>(i)] = static_cast<char>(((nCount - 1) >> (8 * i)) & 0xFF);
    const struct {
        const char* pszCase;
        bool bDictionary;
        std::string bytes;
    } cases[] = {
        {"database of one byte", false, database.substr(0, 1)},
        {"database cut in its world block", false, database.substr(0, 5000)},
        {"database cut a byte short", false, database.substr(0, database.size() - 1)},
        {"database counting too many countries", false, countries},
        {"database with bytes changed throughout", false, flipped},
        {"last names without the first", true, shifted},
    };
    for (const auto& test : cases) {
        EditorFolder folder;
        const fs::path damaged = test.bDictionary ? folder.LastNames() : folder.Database();
        std::ofstream(damaged, std::ios::binary | std::ios::trunc) << test.bytes;
        // The load message, a save with nothing to save, a click on the
        // empty lists and the player button, then quit.
        const std::string script = "wait 100\n" + kOk + kSave + "wait 100\n" + kOk + kPickClub + kEditFirstPlayer +
                                   "wait 50\n" + "click 712 320\nwait 50\n" + kQuit + kYes + "wait 2000\nquit\n";
        const ScriptedRun run = RunScriptedProgram("Quillet", folder.Path().string(), script, false, 120,
                                                   folder.Path().c_str());
        EXPECT_EQ(run.nExitCode, 0) << test.pszCase << "\n" << run.output;
        EXPECT_EQ(ReadBytes(damaged), test.bytes) << test.pszCase;
    }
}

TEST(Quillet, ADamagedNameDictionaryIsToldInItsMessageBoxAndItsOkEndsTheProgram)
{
    EditorFolder folder;
    const std::string whole = ReadBytes(folder.FirstNames());
    const std::string damaged = whole.substr(0, whole.size() / 3);
    std::ofstream(folder.FirstNames(), std::ios::binary | std::ios::trunc) << damaged;
    // No quit in the script: the message box's OK alone ends the program.
    const std::string script = "wait 100\n" + Shot("editor-names-refused.png") + kOk + "wait 5000\n";
    const ScriptedRun run = RunScriptedProgram("Quillet", folder.Path().string(), script, false, 60,
                                               folder.Path().c_str());
    ASSERT_EQ(run.nExitCode, 0) << run.output;
    EXPECT_EQ(ReadBytes(folder.FirstNames()), damaged);
    EXPECT_EQ(ReadBytes(folder.Database()), ReadBytes(EditorFolder::Generated("Data/Data.bin")));
}

}  // namespace
