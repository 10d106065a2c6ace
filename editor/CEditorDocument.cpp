/*
 * Loads a starting database through the database handler, applies edits to its clubs, managers and
 * players in memory, and saves it together with its two name dictionaries. A load fills one name
 * table for first names and one for last names and relinks the records to them; the apply methods
 * then change the records directly and look up or insert changed person names in those tables.
 * Save refuses to run until a load has succeeded, and writes both dictionaries before the
 * database. A flag for unsaved work is raised when an edit really alters a value, and lowered by a
 * new load or a completed save. The refusal methods turn names, figures and birth dates that
 * cannot be stored into messages, with ages measured against the date of the loaded game.
 */
#include "editor/CEditorDocument.h"

#include "editor/CEditorProgress.h"
#include "editor/EditorLook.h"
#include "editor/EditorTexts.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/PersonNames.h"
#include "platform/Files.h"
#include "platform/SafeFile.h"
#include "world/files/CSavedGameSet.h"
#include "world/files/CWorldFile.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

// The text numbers of the steps a load and a save show.
enum {
    // These values go to CEditorProgress::Step as they are, so they must stay in line with the
    // editor's numbered texts.
    kStepLoading = 157,
    kStepFirstNames = 158,
    kStepLastNames = 159,
    kStepDone = 160,
    kStepWritingFirstNames = 163,
    kStepWritingLastNames = 164,
    kStepWritingDatabase = 165,
    kStepRelinkingFirstNames = 168,
    kStepRelinkingLastNames = 169,
};

// Lets a load or save run without a progress display: a null pProgress is accepted and the step is
// skipped.
void Step(CEditorProgress* pProgress, int nText)
{
    if (pProgress)
        pProgress->Step(nText);
}

// A name as typed, without the spaces around it: a stray space would make a
// second dictionary entry of a name that is already there, and shift the
// name on every screen that shows it.
bool SameDay(const DATERECORD& a, const DATERECORD& b)
{
    return a.wYear == b.wYear && a.byMonth == b.byMonth && a.byDay == b.byDay;
}

// Strips spaces at both ends but keeps those inside; a name of nothing but spaces becomes empty.
// For " ab c " the first kept index is 1 and the last is 4, so 4 characters remain: "ab c".
std::string WithoutOuterSpaces(const std::string& name)
{
    const size_t nFirst = name.find_first_not_of(' ');
    return nFirst == std::string::npos ? std::string() : name.substr(nFirst, name.find_last_not_of(' ') - nFirst + 1);
}

}  // namespace

CEditorDocument::CEditorDocument(CDatabaseHandler& handler) : m_Handler(handler) {}

// On failure, returns false with the reason in message, and the document counts as not loaded. The
// checks run from cheap to costly: fixed tables, file presence, the load itself, then whether the
// loaded world can be edited. Once the world is loaded, the later refusals unload it again before
// returning.
bool CEditorDocument::Load(const std::string& path, std::string& message, CEditorProgress* pProgress)
{
    // Cleared before the first check, so that a failed load cannot leave the previous document's
    // state open to Save.
    m_bLoaded = false;
    m_bUnsaved = false;
    m_FirstNames.Free();
    m_LastNames.Free();
    if (!m_Handler.AreFixedTablesLoaded()) {
        message = EditorText(313);
        return false;
    }
    if (!plat::fileExists(path)) {
        message = FormatEditorText(314, path);
        return false;
    }
    Step(pProgress, kStepLoading);
    if (!m_Handler.WorldFile().LoadFile(path)) {
        message = FormatEditorText(315, path);
        return false;
    }
    Step(pProgress, kStepLoading);
    // A world in play keeps people in its working files, out of reach of the
    // name tables; only a starting database is edited.
    if (CSavedGameSet::IsGameInPlay(m_Handler)) {
        m_Handler.UnloadWorld();
        message = FormatEditorText(316, path);
        return false;
    }
    // A person whose name points at no name of its dictionary means the
    // dictionaries are not the ones the database was saved with (a name
    // taken out of them, or another set): editing would save the people
    // under the wrong names.
    const int nUnnamed = CountNamesMissingFromDictionaries(m_Handler);
    // A single unmatched name refuses the whole database; the count goes into the message to show
    // how much is affected.
    if (nUnnamed > 0) {
        m_Handler.UnloadWorld();
        char szText[512];
        // The text is used as the format, so text 321 must take the path first and the count
        // second. A very long path is cut at the buffer's size rather than overrunning it.
        std::snprintf(szText, sizeof szText, EditorText(321), path.c_str(), nUnnamed);
        message = szText;
        return false;
    }
    // The entries hold references to the member tables, so the loop fills the members themselves.
    // First names are loaded and relinked completely before last names begin.
    const struct {
        CNameTable& table;
        int nDictionary;
        int nStep;
    } tables[] = {{m_FirstNames, NAMEDICTIONARY_FIRST, kStepFirstNames},
                  {m_LastNames, NAMEDICTIONARY_LAST, kStepLastNames}};
    for (const auto& table : tables) {
        Step(pProgress, table.nStep);
        if (!table.table.LoadFromDictionary(m_Handler.Names().GetNameDictionary(table.nDictionary), pProgress)) {
            // Both tables are freed because a failure on last names comes after the first-name
            // table has already been filled.
            m_FirstNames.Free();
            m_LastNames.Free();
            m_Handler.UnloadWorld();
            message = EditorText(317);
            return false;
        }
        Step(pProgress, kStepLoading);
        table.table.RelinkRecords(m_Handler, pProgress);
    }
    m_bLoaded = true;
    return true;
}

std::vector<CCountryDatabase*> CEditorDocument::GetCountries() const
{
    std::vector<CCountryDatabase*> countries;
    for (CCountryDatabase* pCountry : m_Handler.GetCountries().Items<CCountryDatabase>())
        countries.push_back(pCountry);
    return countries;
}

// Goes through the country's divisions in order and takes clubs from league divisions alone, so a
// club found just in another kind of division is not listed. A null country gives an empty list.
// The pointers are the database's own records, so a change made through them changes the loaded
// data.
std::vector<CClubDatabase*> CEditorDocument::GetClubs(const CCountryDatabase* pCountry) const
{
    std::vector<CClubDatabase*> clubs;
    if (!pCountry)
        return clubs;
    for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
        if (pDivision->m_byKind == DIVISION_KIND_LEAGUE)
            for (CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>())
                clubs.push_back(pClub);
    return clubs;
}

std::vector<CPlayerDatabase*> CEditorDocument::GetSquad(const CClubDatabase* pClub) const
{
    std::vector<CPlayerDatabase*> squad;
    if (pClub)
        for (CPlayerDatabase* pPlayer : pClub->m_lstPlayers.Items<CPlayerDatabase>())
            squad.push_back(pPlayer);
    return squad;
}

// Stores what is usable and reports the rest: a blank name leaves the old one in place and makes
// the result false, while the other name and the figures are still stored. False therefore does
// not mean that nothing changed.
bool CEditorDocument::ApplyClub(CClubDatabase* pClub, const std::string& typedLongName,
                                const std::string& typedShortName, int nReputation, int nRating)
{
    if (!pClub)
        return false;
    // The old names are copied into strings because the setters below may change the text behind
    // them before the comparison.
    const std::string oldLongName = pClub->GetName(), oldShortName = pClub->GetShortName();
    const uint8_t byOldReputation = pClub->m_byReputation, byOldSupport = pClub->GetSupportLevel();
    const std::string longName = WithoutOuterSpaces(typedLongName), shortName = WithoutOuterSpaces(typedShortName);
    if (!IsBlankName(longName))
        pClub->SetName(longName.c_str());
    if (!IsBlankName(shortName))
        pClub->SetShortName(shortName.c_str());
    // Clamping comes before the narrowing cast: a reputation of 300 becomes 100, where the cast
    // alone would give 44.
    pClub->SetStanding(static_cast<uint8_t>(std::clamp(nReputation, 0, 100)),
                       static_cast<uint8_t>(std::clamp(nRating, 0, kMaxClubRating)));
    // Compares with what the club holds after the setters, not with the typed values, so applying
    // unchanged fields does not mark the document as unsaved.
    if (oldLongName != pClub->GetName() || oldShortName != pClub->GetShortName() ||
        byOldReputation != pClub->m_byReputation || byOldSupport != pClub->GetSupportLevel())
        m_bUnsaved = true;
    return !IsBlankName(longName) && !IsBlankName(shortName);
}

bool CEditorDocument::IsBlankName(const std::string& name)
{
    return name.find_first_not_of(' ') == std::string::npos;
}

// Takes the record's name pointers by reference and redirects them to entries of the name tables.
// A name equal to the stored one is skipped, so its pointer stays the same; the callers rely on
// this when they detect changes by comparing pointers. The stored pointers must not be null, since
// they are compared as text.
bool CEditorDocument::SetNames(const char*& pszFirst, const char*& pszLast, const std::string& typedFirstName,
                               const std::string& typedLastName)
{
    const std::string firstName = WithoutOuterSpaces(typedFirstName), lastName = WithoutOuterSpaces(typedLastName);
    bool bOk = true;
    if (firstName != pszFirst)
        bOk = !IsBlankName(firstName) && m_FirstNames.FindOrInsert(firstName.c_str(), &pszFirst) && bOk;
    // bOk stands last so that the last name is still looked up and stored when the first name was
    // refused.
    if (lastName != pszLast)
        bOk = !IsBlankName(lastName) && m_LastNames.FindOrInsert(lastName.c_str(), &pszLast) && bOk;
    return bOk;
}

// The result speaks for the names alone. An impossible date or a nationality outside 1 to
// NATIONALITY_COUNT is passed over without notice and keeps the old value, while the reputation is
// clamped to 0 to 100; callers that want to tell the user must ask the refusal methods first.
bool CEditorDocument::ApplyManager(CManagerDatabase* pManager, const std::string& firstName,
                                   const std::string& lastName, const DATERECORD& birth, int nReputation,
                                   int nNationality)
{
    if (!pManager)
        return false;
    const struct {
        const char* m_pszFirstName;
        const char* m_pszLastName;
        DATERECORD m_DateOfBirth;
        uint8_t m_byRating, m_byNationality;
    } before = {pManager->m_pszFirstName, pManager->m_pszLastName, pManager->m_DateOfBirth, pManager->m_byRating,
                pManager->m_byNationality};
    const bool bNames = SetNames(pManager->m_pszFirstName, pManager->m_pszLastName, firstName, lastName);
    // SetNames writes the two pointers directly, so the manager is told separately; this also
    // happens when the names were unchanged or refused.
    pManager->NoteNamesGiven();
    if (IsCalendarDate(birth))
        pManager->SetDateOfBirth(birth);
    pManager->SetRating(static_cast<uint8_t>(std::clamp(nReputation, 0, 100)));
    if (nNationality >= 1 && nNationality <= NATIONALITY_COUNT)
        pManager->SetNationality(static_cast<uint8_t>(nNationality));
    if (before.m_pszFirstName != pManager->m_pszFirstName || before.m_pszLastName != pManager->m_pszLastName ||
        !SameDay(before.m_DateOfBirth, pManager->m_DateOfBirth) || before.m_byRating != pManager->m_byRating ||
        before.m_byNationality != pManager->m_byNationality)
        m_bUnsaved = true;
    return bNames;
}

// Values out of range are ignored rather than clamped, and the result reports the names alone.
// Nationality counts from 1, position and role from 0, and the shirt number may be anything from 0
// up to and including kMaxShirtNumber.
bool CEditorDocument::ApplyPlayer(CPlayerDatabase* pPlayer, const std::string& firstName,
                                  const std::string& lastName, const DATERECORD& birth, int nNationality,
                                  int nPosition, int nRole, int nShirt)
{
    if (!pPlayer)
        return false;
    const struct {
        const char* pszFirst;
        const char* pszLast;
        DATERECORD birth;
        uint8_t byNationality, byPosition, byRole, byShirt;
    } before = {pPlayer->m_pszFirstName, pPlayer->m_pszLastName, pPlayer->m_DateOfBirth,  pPlayer->m_byNationality,
                pPlayer->m_byPosition,   pPlayer->m_byRole,      pPlayer->m_bySquadNumber};
    const bool bNames = SetNames(pPlayer->m_pszFirstName, pPlayer->m_pszLastName, firstName, lastName);
    if (IsCalendarDate(birth))
        pPlayer->SetDateOfBirth(birth);
    if (nNationality >= 1 && nNationality <= NATIONALITY_COUNT)
        pPlayer->SetNationality(static_cast<uint8_t>(nNationality));
    if (nPosition >= 0 && nPosition < PLAYER_POSITION_COUNT)
        pPlayer->SetPosition(static_cast<uint8_t>(nPosition));
    if (nRole >= 0 && nRole < PLAYER_ROLE_COUNT)
        pPlayer->SetRole(static_cast<uint8_t>(nRole));
    if (nShirt >= 0 && nShirt <= kMaxShirtNumber)
        pPlayer->SetSquadNumber(static_cast<uint8_t>(nShirt));
    // The names are compared as pointers, which is enough because SetNames leaves the pointer
    // alone when the text is the same.
    if (before.pszFirst != pPlayer->m_pszFirstName || before.pszLast != pPlayer->m_pszLastName ||
        !SameDay(before.birth, pPlayer->m_DateOfBirth) || before.byNationality != pPlayer->m_byNationality ||
        before.byPosition != pPlayer->m_byPosition || before.byRole != pPlayer->m_byRole ||
        before.byShirt != pPlayer->m_bySquadNumber)
        m_bUnsaved = true;
    return bNames;
}

// Exchanges numbers with the first squad mate who wears nNumber and returns that mate. Null means
// nobody was swapped and pPlayer still has the old number, so the caller has to store the new one
// itself. Call it before ApplyPlayer sets the new shirt, because the mate receives whatever number
// pPlayer holds at that moment.
CPlayerDatabase* CEditorDocument::SwapShirtNumber(CPlayerDatabase* pPlayer, const std::string& fullName, int nNumber)
{
    if (!pPlayer || !pPlayer->m_pClub || nNumber < 0 || nNumber > kMaxShirtNumber)
        return nullptr;
    for (CPlayerDatabase* pMate : GetSquad(pPlayer->m_pClub)) {
        if (pMate == pPlayer || pMate->m_bySquadNumber != nNumber)
            continue;
        // Mates are told apart by full name: a namesake is never swapped.
        if (std::string(pMate->m_pszFirstName) + " " + pMate->m_pszLastName == fullName)
            continue;
        // The mate is served first, while pPlayer still holds the old number: with 7 wanting 10,
        // the mate gets 7 and then the player gets 10.
        pMate->SetSquadNumber(pPlayer->m_bySquadNumber);
        pPlayer->SetSquadNumber(static_cast<uint8_t>(nNumber));
        m_bUnsaved = true;
        return pMate;
    }
    return nullptr;
}

// The month is checked before CDate is built from it, so the day count is asked for a real month
// only. 30 February 2001 fails because that month has 28 days.
bool CEditorDocument::IsCalendarDate(const DATERECORD& date)
{
    // The record's own check lets 30 February pass.
    return CPersonDatabase::IsValidDate(date) && date.byMonth >= 1 && date.byMonth <= 12 && date.byDay >= 1 &&
           date.byDay <= CDate(date.wYear, date.byMonth, 1).GetDaysInMonth();
}

bool CEditorDocument::IsBirthDateInRange(const DATERECORD& birth, const DATERECORD& today, int nYearsBack,
                                         int nYearsAhead)
{
    if (!IsCalendarDate(birth))
        return false;
    // Packs a date into one number that sorts by calendar order: 17 May 1980 becomes 19800517. A
    // bound moved by whole years need not be a real date; 20010229 still falls between 28 February
    // and 1 March.
    const auto key = [](int nYear, int nMonth, int nDay) { return nYear * 10000 + nMonth * 100 + nDay; };
    const int nBirth = key(birth.wYear, birth.byMonth, birth.byDay);
    // Both bounds are inclusive. With today 15 August 2001, 40 years back and -16 ahead, births
    // from 19610815 to 19850815 pass.
    return nBirth >= key(today.wYear - nYearsBack, today.byMonth, today.byDay) &&
           nBirth <= key(today.wYear + nYearsAhead, today.byMonth, today.byDay);
}

DATERECORD CEditorDocument::Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    DATERECORD today;
    // The C library counts years from 1900 and months from 0, so 101 and 7 become 2001 and August,
    // month 8.
    today.wYear = static_cast<uint16_t>(local.tm_year + 1900);
    today.byMonth = static_cast<uint8_t>(local.tm_mon + 1);
    today.byDay = static_cast<uint8_t>(local.tm_mday);
    return today;
}

// Ages follow the game's own date, not the computer's clock; the clock serves when nothing is
// loaded or the game date is invalid.
DATERECORD CEditorDocument::GetToday() const
{
    if (!m_bLoaded)
        return Today();
    DATERECORD today;
    m_Handler.GetGameDate().GetYMD(today);
    return CPersonDatabase::IsValidDate(today) ? today : Today();
}

bool CEditorDocument::IsBirthDateAllowed(const DATERECORD& birth, const AGES& ages) const
{
    // The youngest age is passed as a negative number of years ahead, which puts the latest
    // allowed birth date in the past.
    return IsBirthDateInRange(birth, GetToday(), OldestAge(ages), -ages.nYoungest);
}

// Limits the age so that the earliest birth year does not fall before nFirstYearKept; zero or less
// there means no such limit. With a game year of 2001, a first year of 1950 and an oldest age of
// 60, the result is 51.
int CEditorDocument::OldestAge(const AGES& ages) const
{
    return ages.nFirstYearKept > 0 ? std::min(ages.nOldest, GetToday().wYear - ages.nFirstYearKept) : ages.nOldest;
}

std::string CEditorDocument::BirthDateRefusal(const AGES& ages) const
{
    const DATERECORD today = GetToday();
    // A bound on 29 February of a year without one is shown as the 28th,
    // the last day it lets through.
    const auto text = [&](int nYear) {
        const int nDays = CDate(nYear, today.byMonth, 1).GetDaysInMonth();
        return FormatEditorDate(std::min<int>(today.byDay, nDays), today.byMonth, nYear);
    };
    const int nOldest = OldestAge(ages);
    char szText[512];
    // The refusal text must take its values in this order: earliest date, latest date, youngest
    // age, oldest age, today's date. The temporary strings behind c_str() live until the call
    // ends.
    std::snprintf(szText, sizeof szText, EditorText(ages.nRefusalText), text(today.wYear - nOldest).c_str(),
                  text(today.wYear - ages.nYoungest).c_str(), ages.nYoungest, nOldest, text(today.wYear).c_str());
    return szText;
}

std::string CEditorDocument::NameRefusal(const std::string& name)
{
    if (IsBlankName(name))
        return EditorText(320);
    // Typing turns a letter the game's set has no form for into '?': the name
    // is named, so that the person can write those letters another way.
    if (name.find('?') != std::string::npos)
        return FormatEditorText(322, name);
    return std::string();
}

// Returns an empty string when the figure is acceptable. An empty field, a sign or a space is
// refused like a number out of range, while leading zeros pass: "007" is read as 7.
std::string CEditorDocument::FigureRefusal(const std::string& text, int nMinimum, int nMaximum)
{
    // Digits only, and few enough that the value cannot overflow.
    const bool bNumber = !text.empty() && text.size() <= 9 &&
                         text.find_first_not_of("0123456789") == std::string::npos;
    // Nine digits give at most 999999999, which fits an int. The 0 used for a non-number is not
    // mistaken for a value, because the next test asks bNumber again.
    const int nValue = bNumber ? std::stoi(text) : 0;
    if (bNumber && nValue >= nMinimum && nValue <= nMaximum)
        return std::string();
    char szText[256];
    std::snprintf(szText, sizeof szText, EditorText(175), nMinimum, nMaximum);
    return szText;
}

std::string CEditorDocument::BirthDateRefusal(const DATERECORD& birth, const AGES& ages) const
{
    return IsBirthDateAllowed(birth, ages) ? std::string() : BirthDateRefusal(ages);
}

// A date equal to the stored one passes even when it lies outside the allowed ages, so a record
// with an unusual birth date can still have its other fields edited.
std::string CEditorDocument::BirthDateRefusal(const DATERECORD& birth, const DATERECORD& stored,
                                              const AGES& ages) const
{
    if (birth.byDay == stored.byDay && birth.byMonth == stored.byMonth && birth.wYear == stored.wYear)
        return std::string();
    return BirthDateRefusal(birth, ages);
}

// Works in two phases: all three files are written through their SafeFiles, and committing starts
// only when every write has succeeded. On a failed write or commit, message holds just the quoted
// path, for the caller to put into a sentence.
bool CEditorDocument::Save(const std::string& firstNamesPath, const std::string& lastNamesPath,
                           const std::string& databasePath, std::string& message, CEditorProgress* pProgress)
{
    if (!m_bLoaded) {
        message = EditorText(318);
        return false;
    }
    plat::SafeFile firstNames(firstNamesPath), lastNames(lastNamesPath), database(databasePath);
    const struct {
        plat::SafeFile& file;
        const std::string& path;
    } members[] = {{firstNames, firstNamesPath}, {lastNames, lastNamesPath}, {database, databasePath}};
    const struct {
        CNameTable& table;
        FILE* pFile;
        int nBuild, nWrite, nRelink;
    } dictionaries[] = {
        {m_FirstNames, firstNames.file(), kStepFirstNames, kStepWritingFirstNames, kStepRelinkingFirstNames},
        {m_LastNames, lastNames.file(), kStepLastNames, kStepWritingLastNames, kStepRelinkingLastNames},
    };
    // Starts as false so that a file that could not be opened, and is skipped below, counts as not
    // written.
    bool abWritten[3] = {false, false, false};
    for (int i = 0; i < 2; ++i) {
        const auto& dictionary = dictionaries[i];
        if (!dictionary.pFile)
            continue;
        Step(pProgress, dictionary.nBuild);
        // The order matters: the offsets are computed before the table is written, and the records
        // are relinked to the table before the next dictionary or the database is handled.
        dictionary.table.ComputeNameOffsets(m_Handler, pProgress);
        Step(pProgress, dictionary.nWrite);
        abWritten[i] = dictionary.table.Write(dictionary.pFile);
        Step(pProgress, dictionary.nRelink);
        dictionary.table.RelinkRecords(m_Handler, pProgress);
    }
    if (database.file()) {
        Step(pProgress, kStepWritingDatabase);
        abWritten[2] = m_Handler.Save(database.file());
    }
    for (int i = 0; i < 3; ++i) {
        if (!abWritten[i]) {
            message = "'" + members[i].path + "'";
            DebugLog(0, "[CEditorDocument::Save] %s cannot be written; nothing is saved", members[i].path.c_str());
            return false;  // the SafeFiles abandon their temporaries
        }
    }
    for (const auto& member : members) {
        if (!member.file.commit()) {
            message = "'" + member.path + "'";
            return false;
        }
    }
    Step(pProgress, kStepDone);
    // Cleared after the last commit, so a save that fails earlier leaves the edits marked as
    // unsaved.
    m_bUnsaved = false;
    return true;
}
