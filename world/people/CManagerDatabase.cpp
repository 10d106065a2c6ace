/*
 * Creates, loads, saves and updates one football manager with his names, ratings, contract and
 * career. He comes from a file through Load or from the default constructor, and GenerateRecord
 * can fill him with random data. Taking a club sets his club, country and division, the contract
 * draw combines his rating with the division's level, and league results go into the last career
 * entry, so one must exist before they count. Game date and name lists are reached through the
 * static m_pDatabaseHandler, which may be null.
 */
#include "world/people/CManagerDatabase.h"

#include <algorithm>

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPersonDatabase.h"
#include "world/people/ShortName.h"
#include "world/people/PersonOwners.h"
#include "platform/Random.h"
#include "world/news/CNewspaperManager.h"
#include "world/people/CNameGenerator.h"
#include "world/people/CPeoplePools.h"
#include "world/people/NationalityTable.h"

#include <cstdio>

namespace {

// What CareerFields moves for one entry: 7 cup slots of 2 bytes, a 2-byte club and 10 single
// bytes, 14 + 2 + 10 = 26. Load tests the entry count with it, so a field added there must be
// added here.
constexpr int kCareerEntryBytes = 26;
constexpr int kShortNameBuffers = 4;

// A career entry's fields in file order, read or written alike.
template <class STREAM, class ENTRY>
void CareerFields(STREAM& stream, ENTRY& entry)
{
    for (auto& slot : entry.abyCupSlots)
        stream.Bytes(slot, 2);
    stream.Field(entry.wClubId);
    stream.Field(entry.bySeason);
    stream.Field(entry.byMatches);
    stream.Field(entry.byWon);
    stream.Field(entry.byDrawn);
    stream.Field(entry.byLost);
    stream.Field(entry.byGoalsFor);
    stream.Field(entry.byGoalsAgainst);
    stream.Field(entry.byPoints);
    stream.Field(entry.byLeaguePosition);
    stream.Field(entry.byZero);
}

// Each Low and High pair is a range for DrawInRange, which leaves out the high end. The First,
// Second and Third ranges fill abyBonus[0], [1] and [2]; the first two only when their chance
// comes up.
struct CONTRACTROW {
    int nRatingLow, nRatingHigh;  // high exclusive
    int nWageLow, nWageHigh;
    int nYearsLow, nYearsHigh;
    int nThirdLow, nThirdHigh;
    int nChance1, nFirstLow, nFirstHigh;
    int nChance2, nSecondLow, nSecondHigh;
};

// The rating bands meet without overlapping: 90 belongs to the first row, 89 to the second. Years
// 1 to 4 give 1, 2 or 3, and the last row's 1 to 1 gives 1 through the empty range rule.
const CONTRACTROW kContractRows[] = {
    {90, 100, 1200, 1500, 1, 4, 25, 50, 100, 10, 25, 100, 10, 25},
    {80, 90, 1000, 1300, 1, 4, 25, 50, 100, 10, 25, 100, 10, 25},
    {70, 80, 800, 1100, 1, 4, 25, 50, 75, 10, 15, 75, 10, 15},
    {60, 70, 500, 800, 1, 2, 10, 35, 75, 10, 15, 75, 10, 15},
    {50, 60, 200, 500, 1, 2, 10, 35, 50, 5, 10, 50, 5, 10},
    {0, 50, 200, 500, 1, 1, 10, 35, 50, 5, 10, 50, 5, 10},
};

struct COMPENSATIONROW {
    int nRatingLow, nRatingHigh;
    int nChance, nMinPercent, nMaxPercent;
};

// Bands as in the contract table, with the lowest two split at 40. The percentages are again a
// range without its high end, so {50, 60} pays 50 to 59 percent.
const COMPENSATIONROW kCompensationRows[] = {
    {90, 100, 90, 90, 100}, {80, 90, 80, 80, 90}, {70, 80, 70, 70, 80}, {60, 70, 60, 70, 80},
    {50, 60, 50, 50, 60},   {40, 50, 40, 40, 50}, {0, 40, 25, 10, 40},
};

// lo + rand() % (hi - lo), or lo for an empty range.
int DrawInRange(int nLow, int nHigh)
{
    return nHigh > nLow ? nLow + plat::rand() % (nHigh - nLow) : nLow;
}

// Without a database root there is no game date, and a default CDate stands in for it.
CDate GameDate()
{
    return CManagerDatabase::m_pDatabaseHandler ? CManagerDatabase::m_pDatabaseHandler->GetGameDate() : CDate();
}

int DaysInMonth(int nYear, int nMonth)
{
    return CDate(nYear, nMonth, 1).GetDaysInMonth();
}

const char* NameFromOffset(int nDictionary, uint32_t dwOffset)
{
    // The marker is not a place in the dictionary, so it must be caught before the lookup.
    if (dwOffset == MANAGER_NO_NAME)
        return CPersonDatabase::GetEmptyName();
    return CPersonDatabase::GetDictionaryName(nDictionary, dwOffset);
}

}  // namespace

CDatabaseHandler* CManagerDatabase::m_pDatabaseHandler = nullptr;

// A manager that fails to load is not registered, so the caller must ask IsLoaded(). The flag
// bKeepUnregistered counts only without a club; with one he is registered as employed in any case.
// The name pointers start at the empty name because Load can fail before it sets them.
CManagerDatabase::CManagerDatabase(CBinaryReader& reader, CClubDatabase* pClub, bool bKeepUnregistered)
    : m_pszFirstName(CPersonDatabase::GetEmptyName()), m_pszLastName(CPersonDatabase::GetEmptyName())
{
    m_bLoaded = Load(reader, pClub);
    if (!m_bLoaded)
        return;
    if (!m_pDatabaseHandler)
        return;
    if (pClub)
        m_pDatabaseHandler->Pools().RegisterManager(this, MANAGERSTATE_EMPLOYED);
    else if (!bKeepUnregistered)
        m_pDatabaseHandler->Pools().RegisterManager(this, MANAGERSTATE_POOL);
}

// The dates are placeholders that are valid calendar days. The identifier is taken before
// registering, since managers are registered by it. Without a root he keeps identifier 0 and joins
// no pool, yet still counts as loaded.
CManagerDatabase::CManagerDatabase()
    : m_pszFirstName(CPersonDatabase::GetEmptyName()), m_pszLastName(CPersonDatabase::GetEmptyName())
{
    m_DateOfBirth = {1970, 1, 1};
    m_Contract.StartDate = {1970, 1, 1};
    m_Contract.EndDate = {1972, 1, 1};
    if (m_pDatabaseHandler) {
        m_idManager = m_pDatabaseHandler->Identifiers().GetNextManagerID();
        m_pDatabaseHandler->Pools().RegisterManager(this, MANAGERSTATE_POOL);
    }
    m_bLoaded = true;
}

CManagerDatabase::~CManagerDatabase()
{
    FreeCareer();
}

void CManagerDatabase::FreeCareer()
{
    m_Career.clear();
}

void CManagerDatabase::SetNameOffsets(uint32_t dwFirstNameOffset, uint32_t dwLastNameOffset)
{
    // Offsets and pointers are set together, because Save writes the offsets while the getters
    // return the pointers.
    m_dwFirstNameOffset = dwFirstNameOffset;
    m_dwLastNameOffset = dwLastNameOffset;
    m_pszFirstName = NameFromOffset(0, dwFirstNameOffset);
    m_pszLastName = NameFromOffset(1, dwLastNameOffset);
}

// The fields between the name offsets and the career, in file order, read
// or written alike.
template <class STREAM, class MANAGER>
void CManagerDatabase::Fields(STREAM& stream, MANAGER& manager)
{
    // One list serves both directions: Load passes a reader and this object, Save a writer and a
    // const one. Moving or adding a line changes the file format for both.
    stream.Field(manager.m_dwSeasonValueA);
    stream.Field(manager.m_dwSeasonValueB);
    stream.Field(manager.m_Contract.dwWage);
    CPersonDatabase::DateField(stream, manager.m_Contract.StartDate);
    CPersonDatabase::DateField(stream, manager.m_Contract.EndDate);
    stream.Bytes(manager.m_Contract.abyBonus, 3);
    stream.Field(manager.m_Contract.byZero);
    CPersonDatabase::DateField(stream, manager.m_DateOfBirth);
    stream.Field(manager.m_byNationality);
    stream.Field(manager.m_bySeasonCounter);
    stream.Field(manager.m_byRating);
    stream.Field(manager.m_byAbility);
    stream.Field(manager.m_bySmallValue1);
    stream.Field(manager.m_bySmallValue2);
    stream.Field(manager.m_byStateFlags);
}

bool CManagerDatabase::Load(CBinaryReader& reader, CClubDatabase* pClub)
{
    uint16_t wId = 0;
    uint32_t dwFirstNameOffset = 0, dwLastNameOffset = 0;
    reader.ReadU16(wId);
    reader.Skip(2);
    reader.ReadU32(dwFirstNameOffset);
    reader.ReadU32(dwLastNameOffset);
    Fields(reader, *this);
    uint8_t byCareer = 0;
    reader.ReadU8(byCareer);
    // Tested before any value is judged, as a short read would leave fields that mean nothing.
    if (reader.Failed()) {
        DebugLog(0, "[CManagerDatabase::Load] The manager record is cut short");
        return false;
    }
    // Identifier 0 and ratings above 100 refuse the whole record. A bad nationality or birth date
    // further down is only replaced, and loading goes on.
    if (wId == 0 || m_byRating > 100 || m_byAbility > 100) {
        DebugLog(0, "[CManagerDatabase::Load] Manager %u is damaged", wId);
        reader.Fail();
        return false;
    }
    m_idManager = wId;
    if (m_byNationality > NATIONALITY_COUNT)
        m_byNationality = 0;
    // Done before the birth date check, whose message prints the names.
    SetNameOffsets(dwFirstNameOffset, dwLastNameOffset);
    if (m_DateOfBirth.wYear < 1931 || m_DateOfBirth.wYear > 2039 || !CPersonDatabase::IsValidDate(m_DateOfBirth)) {
        DebugLog(1, "[CManagerDatabase::Load] Manager %s %s has invalid DOB", m_pszFirstName, m_pszLastName);
        m_DateOfBirth = {1970, 1, 1};
    }
    // The count is compared with the bytes left before any entry is read: 10 entries need 260
    // bytes.
    if (!reader.CheckCount(byCareer, kCareerEntryBytes)) {
        DebugLog(0, "[CManagerDatabase::Load] Manager %u has more career entries than the file holds", wId);
        return false;
    }
    for (int i = 0; i < byCareer; ++i) {
        // Entries are added to what m_Career already holds; the loading constructor starts with
        // none.
        MANAGERCAREERENTRY entry;
        CareerFields(reader, entry);
        if (reader.Failed())
            return false;
        m_Career.push_back(entry);
    }
    if (pClub) {
        m_pClub = pClub;
        m_pCountry = GetClubCountry(pClub);
        m_pDivision = GetClubDivision(pClub);
        // The club that holds him overrides the club number read for his latest entry.
        if (MANAGERCAREERENTRY* pLast = GetCareerEntry(-1))
            pLast->wClubId = GetClubIdOf(pClub);
    }
    return true;
}

bool CManagerDatabase::Save(CBinaryWriter& writer) const
{
    writer.WriteU16(static_cast<uint16_t>(m_idManager));
    writer.WriteZeros(2);
    writer.WriteU32(m_dwFirstNameOffset);
    writer.WriteU32(m_dwLastNameOffset);
    Fields(writer, *this);
    // The count is a byte: a career longer than 255 seasons keeps its newest.
    const size_t nSkip = m_Career.size() > 255 ? m_Career.size() - 255 : 0;
    // With 300 entries nSkip is 45, so entries 45 to 299 are written and the count is 255.
    writer.WriteU8(static_cast<uint8_t>(m_Career.size() - nSkip));
    for (size_t i = nSkip; i < m_Career.size(); ++i)
        CareerFields(writer, m_Career[i]);
    return !writer.Failed();
}

const char* CManagerDatabase::GetShortName() const
{
    return ShortNameInRotation<CManagerDatabase, kShortNameBuffers>(m_pszFirstName, m_pszLastName);
}

int CManagerDatabase::GetAge() const
{
    return GameDate().GetAge(m_DateOfBirth.wYear, m_DateOfBirth.byMonth, m_DateOfBirth.byDay);
}

int CManagerDatabase::GetContractWeeksLeft() const
{
    const CDate end(m_Contract.EndDate.wYear, m_Contract.EndDate.byMonth, m_Contract.EndDate.byDay);
    // Whole weeks only: 20 days left count as 2.
    return end.DaysBetween(GameDate()) / 7;
}

// 91 days are 13 weeks, so day 90 is still new and day 91 is not.
bool CManagerDatabase::IsNewInJob() const { return GetDaysInJob() < 91; }

int CManagerDatabase::GetDaysInJob() const
{
    const CDate start(m_Contract.StartDate.wYear, m_Contract.StartDate.byMonth, m_Contract.StartDate.byDay);
    return GameDate().DaysBetween(start);
}

void CManagerDatabase::BeginJob(const CClubDatabase* pClub)
{
    if (!pClub)
        return;
    const MANAGERCAREERENTRY* pLast = GetCareerEntry(-1);
    // The season is stored as years since 1999 in one byte, so 2001 becomes 2. A man who begins
    // again at the club of his last entry gets no second entry, only a new start date.
    if (!pLast || pLast->wClubId != pClub->GetID())
        AddCareerEntry((GetClubSeasonYear(pClub) - 1999) & 0xFF, pClub->GetID());
    GameDate().GetYMD(m_Contract.StartDate);
}

// The share is drawn anew on each call and can be 0, so a caller that shows the sum and then pays
// it must keep the result. Weeks are cut to whole months of 4: with 30 weeks left, dwWage 12000
// and a share of 0.5 this is 7 * 1000 * 0.5 = 3500.
int CManagerDatabase::GetCompensation() const
{
    double dShare = 0.0;
    for (const COMPENSATIONROW& row : kCompensationRows) {
        if (m_byRating >= row.nRatingLow && m_byRating < row.nRatingHigh) {
            if (plat::rand() % 100 > row.nChance)
                dShare = DrawInRange(row.nMinPercent, row.nMaxPercent) / 100.0;
            break;
        }
    }
    // The contract's wage is yearly; the months left are paid at a twelfth.
    // NOLINTNEXTLINE(bugprone-integer-division): whole months
    return static_cast<int>((GetContractWeeksLeft() / 4) * (m_Contract.dwWage / 12.0) * dShare);
}

void CManagerDatabase::AddCareerEntry(int nSeason, ID_CLUB idClub)
{
    // Growing the vector can move its entries, so pointers from GetCareerEntry must not be kept
    // across this call.
    MANAGERCAREERENTRY& entry = m_Career.emplace_back();
    entry.bySeason = static_cast<uint8_t>(nSeason);
    entry.wClubId = idClub;
}

void CManagerDatabase::NewSeason(int nSeason, ID_CLUB idClub)
{
    AddCareerEntry(nSeason, idClub);
    // The season turn has ranked him on the season just ended; a total
    // carried on would rank the longest-serving men first, whatever their work.
    m_dwSeasonValueA = 0;
    m_dwSeasonValueB = 0;
    m_bySeasonCounter = 0;
}

MANAGERCAREERENTRY* CManagerDatabase::GetCareerEntry(int nIndex)
{
    // Shares the index rules of the const overload. Casting const away is allowed because this
    // object is not const here.
    return const_cast<MANAGERCAREERENTRY*>(static_cast<const CManagerDatabase*>(this)->GetCareerEntry(nIndex));
}

const MANAGERCAREERENTRY* CManagerDatabase::GetCareerEntry(int nIndex) const
{
    if (m_Career.empty())
        return nullptr;
    if (nIndex == -1)
        return &m_Career.back();
    return nIndex >= 0 && static_cast<size_t>(nIndex) < m_Career.size() ? &m_Career[static_cast<size_t>(nIndex)] : nullptr;
}

bool CManagerDatabase::HasManagedClub(ID_CLUB idClub) const
{
    for (const MANAGERCAREERENTRY& entry : m_Career)
        if (entry.wClubId == idClub)
            return true;
    return false;
}

void CManagerDatabase::SetCupSlot(int nSlot, uint8_t byFirst, uint8_t bySecond)
{
    // Cup slots belong to the current entry only. Without an entry, or with a slot outside 0 to 6,
    // the call does nothing.
    MANAGERCAREERENTRY* pEntry = GetCareerEntry(-1);
    if (!pEntry || nSlot < 0 || nSlot >= MANAGER_CUP_SLOTS)
        return;
    pEntry->abyCupSlots[nSlot][0] = byFirst;
    pEntry->abyCupSlots[nSlot][1] = bySecond;
}

void CManagerDatabase::DrawNames(int nRow, const char* pszCaller)
{
    // nRow counts from 0 while nationalities count from 1, hence the + 1. Without a root or a row
    // the old names stay.
    const NATIONALITYROW* pRow = m_pDatabaseHandler ? m_pDatabaseHandler->Names().GetNationalityRow(nRow + 1) : nullptr;
    if (!pRow)
        return;
    const char* pszFirst = m_pDatabaseHandler->Names().DrawFirstName(*pRow);
    const char* pszLast = m_pDatabaseHandler->Names().DrawLastName(*pRow);
    uint32_t dwOffset = 0;
    // The lists give text, but the record stores offsets, so the drawn name is looked up again. If
    // that fails, the old offset is kept and the miss is logged.
    if (pszFirst && m_pDatabaseHandler->Names().FindName(NAMEDICTIONARY_FIRST, pszFirst, dwOffset))
        m_dwFirstNameOffset = dwOffset;
    else
        DebugLog(1, "[CManagerDatabase::%s] First Name %s not found!", pszCaller, pszFirst ? pszFirst : "");
    if (pszLast && m_pDatabaseHandler->Names().FindName(NAMEDICTIONARY_LAST, pszLast, dwOffset))
        m_dwLastNameOffset = dwOffset;
    else
        DebugLog(1, "[CManagerDatabase::%s] Last Name %s not found!", pszCaller, pszLast ? pszLast : "");
    // Refreshes both pointers, also for a name whose offset did not change.
    SetNameOffsets(m_dwFirstNameOffset, m_dwLastNameOffset);
}

void CManagerDatabase::GenerateRecord()
{
    // Assigned, not added, so a retired mark from an earlier use of the record is cleared. The
    // identifier is left alone.
    m_byStateFlags = MANAGER_FLAG_GENERATED;
    const int nRow = plat::rand() % NATIONALITY_COUNT;
    DrawNames(nRow, "GenerateRecord");
    m_byNationality = static_cast<uint8_t>(nRow + 1);

    // Ages 25 to 65 in the first country's current year.
    const int nYear = GetCountryCurrentYear(GetFirstCountry(m_pDatabaseHandler));
    // rand() % 41 gives 0 to 40: in the year 2000 the birth years run from 1935 to 1975.
    const int nBirthYear = nYear - 65 + plat::rand() % 41;
    // The youngest birth year is limited to January to June, so that these men turn 25 by the
    // middle of the year.
    const int nMonth = nBirthYear == nYear - 25 ? plat::rand() % 6 + 1 : plat::rand() % 12 + 1;
    // February is held to 28 days, leaving out the leap day.
    const int nDays = nMonth == 2 ? 28 : DaysInMonth(nBirthYear, nMonth);
    m_DateOfBirth.wYear = static_cast<uint16_t>(nBirthYear);
    m_DateOfBirth.byMonth = static_cast<uint8_t>(nMonth);
    m_DateOfBirth.byDay = static_cast<uint8_t>(plat::rand() % nDays + 1);

    FreeCareer();
    m_bySmallValue2 = static_cast<uint8_t>(plat::rand() % 4);
    m_bySeasonCounter = 0;
    m_dwSeasonValueA = 0;
    m_dwSeasonValueB = 0;
    // Gives 40 to 89, and ability starts equal to it.
    m_byRating = static_cast<uint8_t>(40 + plat::rand() % 50);
    m_byAbility = m_byRating;
    m_bySmallValue1 = static_cast<uint8_t>(plat::rand() % 5);
    m_pClub = nullptr;
    m_pCountry = nullptr;
    m_pDivision = nullptr;
    m_Contract = MANAGERCONTRACT();
}

// Picks the pay band by m_byRating, so the rating must be set before the call. If no band fits,
// the present contract stays untouched.
void CManagerDatabase::GenerateManagerContract(const MANAGERCONTRACTTERMS& terms)
{
    // 45 serves for a club without a division, the same as level 3.
    int nFactor = 45;
    if (terms.bHasDivision) {
        switch (terms.nDivisionLevel) {
        case 1: nFactor = 100; break;
        case 2: nFactor = 70; break;
        case 3: nFactor = 45; break;
        case 4: nFactor = 15; break;
        default: nFactor = 2; break;
        }
    }
    const CONTRACTROW* pRow = nullptr;
    for (const CONTRACTROW& row : kContractRows) {
        if (m_byRating >= row.nRatingLow && m_byRating < row.nRatingHigh) {
            pRow = &row;
            break;
        }
    }
    if (!pRow)
        return;
    // Clears the old contract, so a bonus whose chance fails below stays 0.
    m_Contract = MANAGERCONTRACT();
    // A rating of 55 draws 200 to 499; at level 4 that is times 15 times 10, so 30,000 to 74,850.
    m_Contract.dwWage = static_cast<uint32_t>(DrawInRange(pRow->nWageLow, pRow->nWageHigh) * nFactor * 10);
    m_Contract.abyBonus[2] = static_cast<uint8_t>(DrawInRange(pRow->nThirdLow, pRow->nThirdHigh));
    if (plat::rand() % 101 < pRow->nChance1)
        m_Contract.abyBonus[0] = static_cast<uint8_t>(DrawInRange(pRow->nFirstLow, pRow->nFirstHigh));
    if (plat::rand() % 101 < pRow->nChance2)
        m_Contract.abyBonus[1] = static_cast<uint8_t>(DrawInRange(pRow->nSecondLow, pRow->nSecondHigh));
    // With the default months, a season starting in 2000 and 2 years drawn, the contract runs from
    // July 2000 to June 2002.
    const int nYears = DrawInRange(pRow->nYearsLow, pRow->nYearsHigh);
    constexpr int kSaturday = 6;
    CDate start, end;
    start.SetNthWeekday(terms.nStartMonth, terms.nSeasonStartYear, kSaturday, terms.nStartSaturday);
    end.SetNthWeekday(terms.nEndMonth, terms.nSeasonStartYear + nYears, kSaturday, terms.nEndSaturday);
    start.GetYMD(m_Contract.StartDate);
    end.GetYMD(m_Contract.EndDate);
}

void CManagerDatabase::RecordLeagueResult(int nGoalsFor, int nGoalsAgainst, int nLeaguePosition)
{
    MANAGERCAREERENTRY* pEntry = GetCareerEntry(-1);
    if (!pEntry)
        return;
    // The entry's counters are bytes: a long career at one club stops at 255.
    auto add = [](uint8_t& byCounter, int nAmount) { byCounter = static_cast<uint8_t>(std::min(byCounter + nAmount, 255)); };
    // A 3-1 win adds 1 match, 3 goals for, 1 against, 1 win and 3 points. A counter at 254 that
    // gains 3 stops at 255 instead of wrapping round to 1.
    add(pEntry->byMatches, 1);
    add(pEntry->byGoalsFor, std::max(nGoalsFor, 0));
    add(pEntry->byGoalsAgainst, std::max(nGoalsAgainst, 0));
    if (nGoalsFor > nGoalsAgainst) {
        add(pEntry->byWon, 1);
        add(pEntry->byPoints, 3);
    }
    else if (nGoalsFor == nGoalsAgainst) {
        add(pEntry->byDrawn, 1);
        add(pEntry->byPoints, 1);
    }
    else
        add(pEntry->byLost, 1);
    UpdateLeaguePosition(nLeaguePosition);
}

void CManagerDatabase::UpdateLeaguePosition(int nLeaguePosition)
{
    if (MANAGERCAREERENTRY* pEntry = GetCareerEntry(-1))
        pEntry->byLeaguePosition = static_cast<uint8_t>(std::clamp(nLeaguePosition, 0, 255));
}

void CManagerDatabase::ReGenerateNationality()
{
    // Mostly a man of the club's own country; now and then one from anywhere.
    int nRow = plat::rand() % 100 > 98 ? -1 : GetCountryNationality(m_pCountry) - 1;
    // Catches both the -1 of the 1 in 100 draw and a country whose nationality is outside the
    // table; either way the row is drawn from all nationalities.
    if (nRow < 0 || nRow >= NATIONALITY_COUNT)
        nRow = plat::rand() % NATIONALITY_COUNT;
    DrawNames(nRow, "ReGenerateNationality");
    m_byNationality = static_cast<uint8_t>(nRow + 1);
}

void CManagerDatabase::TakeClub(CClubDatabase* pClub)
{
    // Club number 0 marks an entry without a club, so such a man still counts as looking for his
    // first job. No career entry is added here.
    const bool bFirstJob = m_Career.empty() || !m_Career.back().wClubId;
    m_pClub = pClub;
    // Must be set before the names are drawn, since ReGenerateNationality reads m_pCountry.
    m_pCountry = pClub ? pClub->m_pCountry : nullptr;
    m_pDivision = pClub ? pClub->m_pDivision : nullptr;
    // A man the game made up takes a name of his first club's country.
    if (pClub && (m_byStateFlags & MANAGER_FLAG_GENERATED) && bFirstJob)
        ReGenerateNationality();
}

MANAGERCONTRACTTERMS CManagerDatabase::GetContractTermsForClub(const CClubDatabase* pClub)
{
    MANAGERCONTRACTTERMS terms;
    // The division is looked at only if there is a club. Months and Saturdays keep the defaults of
    // the struct.
    terms.bHasDivision = pClub && pClub->m_pDivision;
    terms.nDivisionLevel = terms.bHasDivision ? pClub->m_pDivision->m_byDivisionNumber : 0;
    terms.nSeasonStartYear = GetClubSeasonYear(pClub);
    return terms;
}

void CManagerDatabase::SetupForClub()
{
    m_Contract.dwWage = 0;
    // Makes sure there is a last entry, which is used below without a null check.
    if (m_Career.empty())
        AddCareerEntry(0, 0);
    const int nRating = m_pClub ? m_pClub->GetClubRating() : m_byRating;
    // Stored first because the contract draw at the end chooses its row by it. The ability is up
    // to 5 either side: a rating of 98 draws 93 to 103, and anything above 100 becomes 100.
    m_byRating = static_cast<uint8_t>(std::clamp(nRating, 0, 100));
    // One draw near the rating, kept within the ability scale.
    m_byAbility = static_cast<uint8_t>(std::clamp(nRating - 5 + plat::rand() % 11, 0, 100));
    if (!m_pClub)
        return;
    GetCareerEntry(-1)->wClubId = m_pClub->m_wClubId;
    GenerateManagerContract(GetContractTermsForClub(m_pClub));
}

void CManagerDatabase::AnnounceToOwnManager() const
{
    if (!m_pClub)
        return;
    // The club may return no news item, and then nothing is announced.
    if (CNewsItem* pNews = m_pClub->AddNewsItem(NEWS_MANAGER_AWARD))
        pNews->SetSlot(NEWS_SLOT_PERSON, m_idManager);
}

PERSONREFERENCE CManagerDatabase::FillReference(int32_t nValue, const CClubDatabase* pClub) const
{
    const CClubDatabase* pNamed = pClub ? pClub : m_pClub;
    return PERSONREFERENCE{m_idManager, pNamed ? pNamed->m_wClubId : 0u, nValue};
}
