/*
 * Holds one staff member: reads and writes his fixed-size record, makes up new ones at random, and
 * answers questions about his name, wage, morale and age. A member comes into being either from a
 * file record, which is checked before he is registered, or blank with a fresh identifier, after
 * which GenerateRecord can fill him in. Both ways go through one static handler pointer shared by
 * all staff, which gives access to the identifiers, the pools, the names and the game date.
 * Ratings, morale and abilities stay between 0 and 100, which the wage scale and the text
 * conditions build on.
 */
#include "world/people/CStaffDatabase.h"

#include "common/CBinaryFile.h"
#include "common/CRecordPool.h"
#include "common/DebugLog.h"
#include "common/FieldBlock.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPersonDatabase.h"
#include "world/people/PersonOwners.h"
#include "platform/Random.h"
#include "world/people/CNameGenerator.h"
#include "world/people/CPeoplePools.h"
#include "world/people/NationalityTable.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Up to this many names from GetShortName can be in use at once.
constexpr int kShortNameBuffers = 4;
constexpr int kShortNameLength = 40;

// A staff member on file: the last name's offset, two dates, the wage,
// three words, the initial (two bytes) and a zero byte, five single bytes,
// the abilities, the nationality and two bytes of padding.
constexpr size_t kStaffRecordBytes = 4 + 2 * 4 + 4 + 3 * 2 + 2 + 1 + 5 + STAFF_ABILITIES + 1 + 2;

// Qualification bits each kind can hold.
const int kQualificationCounts[STAFF_KINDS] = {8, 2, 4, 3, 2, 2};

// One row of a weighted draw: a draw within the first pair gives a value within the second, ends
// included. The table has to cover 0 to 99 without a gap, or an ability would keep its old value.
// As it stands, 25 draws in 100 give 30-50, 50 give 51-75, 23 give 76-95 and 2 give 96-100.
struct ABILITYROW {
    int nDrawLow, nDrawHigh, nValueLow, nValueHigh;
};
const ABILITYROW kAbilityRows[] = {{0, 24, 30, 50}, {25, 74, 51, 75}, {75, 97, 76, 95}, {98, 99, 96, 100}};

int DaysInMonth(int nYear, int nMonth)
{
    // February counts 28 days in every year, so nobody is given 29 February as his birthday.
    return nMonth == 2 ? 28 : CDate(nYear, nMonth, 1).GetDaysInMonth();
}

// Above 80, 50-80, below 50.
int Band(int nValue)
{
    return nValue > 80 ? 0 : (nValue >= 50 ? 1 : 2);
}

CDate GameDate()
{
    // Without a handler the date is a default one, and ages worked out from it mean nothing.
    return CStaffDatabase::m_pDatabaseHandler ? CStaffDatabase::m_pDatabaseHandler->GetGameDate() : CDate();
}

}  // namespace

CDatabaseHandler* CStaffDatabase::m_pDatabaseHandler = nullptr;

CStaffDatabase::CStaffDatabase(CBinaryReader& reader, CClubDatabase* pClub, bool bKeepUnregistered)
    : m_pszLastName(CPersonDatabase::GetEmptyName())
{
    m_bLoaded = Load(reader);
    // A damaged record is registered nowhere, so the caller can ask IsLoaded and simply delete the
    // object.
    if (!m_bLoaded)
        return;
    // With a club he is registered as employed, whatever bKeepUnregistered says. Without one he
    // goes to the pool, unless that flag is set, as it is for retired staff read back for a
    // lookup.
    if (pClub) {
        SetClub(pClub);
        m_pCountry = GetClubCountry(pClub);
        m_pDivision = GetClubDivision(pClub);
        if (m_pDatabaseHandler)
            m_pDatabaseHandler->Pools().RegisterStaff(this, STAFFINFO_EMPLOYED);
    } else if (!bKeepUnregistered && m_pDatabaseHandler) {
        m_pDatabaseHandler->Pools().RegisterStaff(this, STAFFINFO_POOL);
    }
}

void* CStaffDatabase::operator new(size_t nBytes) { return NewPooledRecord<CStaffDatabase>(nBytes); }

void CStaffDatabase::operator delete(void* pStaff, size_t nBytes)
{
    DeletePooledRecord<CStaffDatabase>(pStaff, nBytes);
}

CStaffDatabase::CStaffDatabase() : m_pszLastName(CPersonDatabase::GetEmptyName())
{
    // The identifier is taken first, so that he already has it when he is registered. Without a
    // handler he gets neither.
    if (m_pDatabaseHandler) {
        m_idStaff = m_pDatabaseHandler->Identifiers().GetNextStaffID();
        m_pDatabaseHandler->Pools().RegisterStaff(this, STAFFINFO_POOL);
    }
    m_bLoaded = true;
}

void CStaffDatabase::SetLastNameOffset(uint32_t dwOffset)
{
    m_dwLastNameOffset = dwOffset;
    // Offset and pointer are set together so that the name shown is the one Save will write.
    m_pszLastName = CPersonDatabase::GetDictionaryName(1, dwOffset);
}

bool CStaffDatabase::Load(CBinaryReader& reader)
{
    // Taken whole, its length checked once rather than a field at a time.
    uint8_t abyRecord[kStaffRecordBytes];
    if (!reader.ReadBytes(abyRecord, sizeof(abyRecord))) {
        DebugLog(0, "[CStaffDatabase::Load] The staff record is cut short");
        return false;
    }
    CFieldBlockReader block(abyRecord, sizeof(abyRecord));
    // The name offset and the identifier wait in locals until the checks have passed; the other
    // fields are filled at once, so a refused record leaves them changed.
    const uint32_t dwLastNameOffset = block.U32();
    CPersonDatabase::TakeDate(block, m_DateJoined);
    CPersonDatabase::TakeDate(block, m_DateOfBirth);
    m_dwWage = block.U32();
    const uint16_t wId = block.U16();
    m_wStoredWord = block.U16();
    m_wFormerClubId = block.U16();
    block.Bytes(m_szInitial, 2);
    block.Skip(1);  // a byte written as zero
    m_byKind = block.U8();
    m_byQualifications = block.U8();
    m_byRating = block.U8();
    m_byPreviousRating = block.U8();
    m_byMorale = block.U8();
    block.Bytes(m_abyAbilities, sizeof(m_abyAbilities));
    m_byNationality = block.U8();
    block.Skip(2);
    bool bAbilitiesValid = true;
    for (uint8_t by : m_abyAbilities)
        bAbilitiesValid = bAbilitiesValid && by <= 100;
    // Identifier 0 is refused, but nationality 0 is allowed. The kind must be in range because it
    // serves as an index elsewhere, and the 100 limits are those of the wage scale.
    if (wId == 0 || m_byKind >= STAFF_KINDS || m_byRating > 100 || m_byPreviousRating > 100 || m_byMorale > 100 ||
        !bAbilitiesValid || m_byNationality > NATIONALITY_COUNT) {
        DebugLog(0, "[CStaffDatabase::Load] Staff member %u is damaged", wId);
        // The bytes themselves were read without trouble, so the reader has to be told to fail;
        // otherwise whoever reads on would not notice.
        reader.Fail();
        return false;
    }
    m_idStaff = wId;
    // The second byte is forced to zero, so the initial is a proper string whatever the file held.
    m_szInitial[1] = '\0';
    SetLastNameOffset(dwLastNameOffset);
    m_byStateFlags = 0;
    return true;
}

// Must follow the field order of Load and add up to kStaffRecordBytes. The state flags and the
// club are not written; Load clears the flags, and the club comes from the caller.
bool CStaffDatabase::Save(CBinaryWriter& writer) const
{
    writer.WriteU32(m_dwLastNameOffset);
    CPersonDatabase::WriteDate(writer, m_DateJoined);
    CPersonDatabase::WriteDate(writer, m_DateOfBirth);
    writer.WriteU32(m_dwWage);
    writer.WriteU16(m_idStaff);
    writer.WriteU16(m_wStoredWord);
    writer.WriteU16(m_wFormerClubId);
    writer.WriteU8(static_cast<uint8_t>(m_szInitial[0]));
    writer.WriteU8(0);
    writer.WriteU8(0);
    writer.WriteU8(m_byKind);
    writer.WriteU8(m_byQualifications);
    writer.WriteU8(m_byRating);
    writer.WriteU8(m_byPreviousRating);
    writer.WriteU8(m_byMorale);
    writer.WriteBytes(m_abyAbilities, sizeof(m_abyAbilities));
    writer.WriteU8(m_byNationality);
    writer.WriteZeros(2);
    return !writer.Failed();
}

const char* CStaffDatabase::GetShortName() const
{
    static char s_aszBuffers[kShortNameBuffers][kShortNameLength];
    static int s_nNext = 0;
    // The buffers take turns, so four names can stand in one message; the fifth call overwrites
    // the first. Longer names are cut at 39 characters.
    char* pszBuffer = s_aszBuffers[s_nNext];
    s_nNext = (s_nNext + 1) % kShortNameBuffers;
    if (m_szInitial[0] == '\0')
        std::snprintf(pszBuffer, kShortNameLength, "%s", m_pszLastName);
    else
        std::snprintf(pszBuffer, kShortNameLength, "%c. %s", m_szInitial[0], m_pszLastName);
    return pszBuffer;
}

int CStaffDatabase::GetAge() const
{
    return GameDate().GetAge(m_DateOfBirth.wYear, m_DateOfBirth.byMonth, m_DateOfBirth.byDay);
}

void CStaffDatabase::GetQualificationsText(const char* const* apszNames, int nNames, char* pszOut,
                                          size_t nOutSize) const
{
    if (!pszOut || nOutSize == 0)
        return;
    pszOut[0] = '\0';
    if (!apszNames || nNames <= 0)
        return;
    if (m_byQualifications == 0) {
        std::snprintf(pszOut, nOutSize, "%s", apszNames[0] ? apszNames[0] : "");
        return;
    }
    // Whole names only: a name that does not fit ends the text before it.
    size_t nLength = 0;
    // Bit b is named by entry b + 1, because entry 0 is the text for no qualification at all. Bits
    // 0 and 2 set give entries 1 and 3, parted by a comma.
    for (int b = 0; b < 8; ++b) {
        if (!(m_byQualifications & (1u << b)))
            continue;
        const char* pszName = b + 1 < nNames && apszNames[b + 1] ? apszNames[b + 1] : "";
        const size_t nNeeded = (nLength > 0 ? 2 : 0) + std::strlen(pszName);
        // Equality also ends the text, as the closing zero needs a byte. In a buffer of 10, two
        // names of four letters would need 4 + 2 + 4 = 10 characters, so only the first is
        // written.
        if (nLength + nNeeded >= nOutSize)
            break;
        std::snprintf(pszOut + nLength, nOutSize - nLength, "%s%s", nLength > 0 ? ", " : "", pszName);
        nLength += nNeeded;
    }
}

int CStaffDatabase::GetWageScaleEntry(int nIndex)
{
    // Indexes run from 1 to 100 and are pulled into that range, then shifted to entries 0 to 99 of
    // the curve.
    if (nIndex < 1)
        nIndex = 1;
    if (nIndex > 100)
        nIndex = 100;
    return static_cast<int>(CDatabaseHandler::GetAttendanceCurveEntry(nIndex - 1));
}

int CStaffDatabase::GetAcceptedWage(int nOffer) const
{
    // An offer of -1 asks about the wage he has now.
    if (nOffer == -1)
        nOffer = static_cast<int>(m_dwWage);
    // Rating raises the wage he wants and morale lowers it, one step on the scale for about six
    // points of morale. Rating 70 with morale 50 gives (90 * 5 - 50) / 6 = 66. The result is that
    // wage, not the offer, or 0 when the offer is below it.
    const int w = GetWageScaleEntry(((m_byRating + 20) * 5 - m_byMorale) / 6);
    return w > nOffer ? 0 : w;
}

void CStaffDatabase::ChangeWage(uint32_t dwNewWage)
{
    if (dwNewWage == m_dwWage)
        return;
    // From no wage at all any wage is a rise.
    const double p = m_dwWage == 0 ? 1000.0 : 100.0 / m_dwWage * dwNewWage;
    if (p > 110.0)
        ApplyReaction(STAFF_REACTION_WAGE_RISE);
    else if (p < 95.0)
        ApplyReaction(STAFF_REACTION_WAGE_CUT);
    m_dwWage = dwNewWage;
}

void CStaffDatabase::ApplyReaction(int nCode)
{
    // Worked out as an int so that it can go below zero before it is limited: morale 3 less 5
    // becomes 0, where a byte would wrap to 254. An unknown code leaves morale as it was.
    int nMorale = m_byMorale;
    switch (nCode) {
    case 0:
    case 5: nMorale += 1; break;
    case 1:
    case 2:
    case 3:
    case 4: nMorale -= 1; break;
    case 6: nMorale += 5; break;
    case 7: nMorale -= 5; break;
    default: DebugLog(1, "[CStaffDatabase::ApplyReaction] Unknown reaction %d", nCode); break;
    }
    m_byMorale = static_cast<uint8_t>(nMorale < 0 ? 0 : (nMorale > 100 ? 100 : nMorale));
}

void CStaffDatabase::SetClub(CClubDatabase* pClub)
{
    // Only the club pointer changes; country and division stay, and the loading constructor sets
    // those itself.
    m_pClub = pClub;
}

bool CStaffDatabase::WeeklyAgeCheck()
{
    // He goes from the age of 66, but never through this check while his club is run by a human
    // manager.
    if (GetAge() <= 65 || IsClubHumanManaged(m_pClub))
        return false;
    return RetireStaff();
}

bool CStaffDatabase::RetireStaff()
{
    // The flag is set before the handler is asked and stays set if it refuses.
    // CRetiredRecords::RetireStaff deletes the object when it succeeds, so no member may be used
    // after the call.
    m_byStateFlags |= STAFF_FLAG_RETIRING;
    // The human managers' staff lists let go of him with their save games.
    return m_pDatabaseHandler && m_pDatabaseHandler->RetireStaff(m_idStaff);
}

bool CStaffDatabase::TestTextCondition(int nCode) const
{
    // Eighteen codes cover abilities 1 to 6 with three bands each: above 80, 50 to 80, below 50.
    // Code 420 is 5 past the start, so 5 / 3 + 1 = ability 2 and 5 % 3 = band 2, true when that
    // ability is below 50.
    if (nCode >= 415 && nCode <= 432) {
        const int nAbility = (nCode - 415) / 3 + 1;
        return Band(m_abyAbilities[nAbility]) == (nCode - 415) % 3;
    }
    const int nAge = GetAge();
    switch (nCode) {
    // Morale has no code for its middle: from 50 to 80 neither this nor the next condition holds.
    // Rating and age have three codes each, which leave no gap.
    case 407: return m_byMorale > 80;
    case 408: return m_byMorale < 50;
    case 409: return m_byRating > 80;
    case 410: return m_byRating >= 50 && m_byRating <= 80;
    case 411: return m_byRating < 50;
    case 412: return nAge > 50;
    case 413: return nAge >= 28 && nAge <= 50;
    case 414: return nAge < 28;
    case 433: return m_byKind == 0;
    case 434: return m_byKind == 3;
    case 435: return m_byKind == 1;
    case 436: return m_byKind == 4;
    case 437: return m_byKind == 2;
    case 438: return true;
    default: break;
    }
    DebugLog(1, "[CStaffDatabase::TestTextCondition] Unknown condition %d", nCode);
    return false;
}

void CStaffDatabase::GenerateRecord(int nKind)
{
    if (nKind < 0 || nKind >= STAFF_KINDS) {
        DebugLog(0, "[CStaffPoolDatabase::GenerateRecord] Unknown staff kind %d", nKind);
        return;
    }
    // The draws come in a fixed order, so moving one changes the person that a given random
    // sequence produces. Club and country are read further down and should be set before the call.
    const int nQualifications = plat::rand() % 3;
    const int r = plat::rand() % 100;

    CCountryDatabase* pCountry = m_pCountry;
    // The country drawn here serves only this record and is not stored as his own.
    if (!pCountry)
        pCountry = GetRandomLeadingCountry(m_pDatabaseHandler);
    const int nCountryNationality = GetCountryNationality(pCountry);
    // In 98 cases of 100 he has his country's nationality, otherwise one of the first nine. Rows
    // count from 0 and nationalities from 1: nationality 5 is row 4 here and is stored as 5 again
    // below.
    int nRow = r < 98 && nCountryNationality > 0 ? nCountryNationality - 1 : plat::rand() % 9;

    const NATIONALITYROW* pRow = m_pDatabaseHandler ? m_pDatabaseHandler->Names().GetNationalityRow(nRow + 1) : nullptr;
    const char* pszFirst = pRow ? m_pDatabaseHandler->Names().DrawFirstName(*pRow) : nullptr;
    m_szInitial[0] = pszFirst ? pszFirst[0] : '\0';
    m_szInitial[1] = '\0';
    const char* pszLast = pRow ? m_pDatabaseHandler->Names().DrawLastName(*pRow) : nullptr;
    uint32_t dwOffset = 0;
    // Names are kept as dictionary offsets, so a drawn name that is not found there cannot be
    // used, and he keeps the last name he had. A drawn name also implies that there is a handler.
    if (pszLast && m_pDatabaseHandler->Names().FindName(NAMEDICTIONARY_LAST, pszLast, dwOffset))
        SetLastNameOffset(dwOffset);
    else
        DebugLog(1, "Last Name %s not found in CStaffPoolDatabase::GenerateRecord!", pszLast ? pszLast : "");

    m_byKind = static_cast<uint8_t>(nKind);

    m_byQualifications = 0;
    const int nOptions = kQualificationCounts[nKind];
    // Stopping at nOptions leaves at least one free bit for each draw, so the inner loop can end.
    // A kind with two options and two draws ends up with both.
    for (int i = 0; i < nQualifications && i < nOptions; ++i) {
        int nBit;
        do {
            nBit = plat::rand() % nOptions;
        } while (m_byQualifications & (1u << nBit));
        m_byQualifications |= static_cast<uint8_t>(1u << nBit);
    }

    m_byNationality = static_cast<uint8_t>(nRow + 1);
    m_wFormerClubId = 0;
    // Draws 41 to 99 give him a former club, 59 cases in 100, with an identifier from 1 to the
    // number of clubs; otherwise it stays 0.
    if (plat::rand() % 100 > 40) {
        const int nClubs = m_pDatabaseHandler ? m_pDatabaseHandler->Identifiers().GetClubTotal() : 0;
        if (nClubs > 0)
            m_wFormerClubId = static_cast<ID_CLUB>(plat::rand() % nClubs + 1);
    }
    GameDate().GetYMD(m_DateJoined);

    // Ages 30 to 40.
    const int nYear = GetCountryCurrentYear(pCountry);
    // In 2000 this gives birth years 1960 to 1970. For the last of them the month is limited to
    // January to June, so the youngest have turned 30 by the middle of the year.
    const int nBirthYear = nYear - 40 + plat::rand() % 11;
    const int nMonth = nBirthYear == nYear - 30 ? plat::rand() % 6 + 1 : plat::rand() % 12 + 1;
    m_DateOfBirth.wYear = static_cast<uint16_t>(nBirthYear);
    m_DateOfBirth.byMonth = static_cast<uint8_t>(nMonth);
    m_DateOfBirth.byDay = static_cast<uint8_t>(plat::rand() % DaysInMonth(nBirthYear, nMonth) + 1);

    int nAbilitySum = 0;
    // Ability 0 is neither drawn nor added, which is why the average below divides by one less
    // than STAFF_ABILITIES.
    for (int i = 1; i < STAFF_ABILITIES; ++i) {
        const int nDraw = plat::rand() % 100;
        for (const ABILITYROW& row : kAbilityRows) {
            if (nDraw >= row.nDrawLow && nDraw <= row.nDrawHigh) {
                m_abyAbilities[i] = static_cast<uint8_t>(row.nValueLow + plat::rand() % (row.nValueHigh - row.nValueLow + 1));
                break;
            }
        }
        nAbilitySum += m_abyAbilities[i];
    }

    // A club's level sets the rating; pool staff are rated by their abilities.
    const int nLevel = m_pClub ? GetClubLevel(m_pClub) : nAbilitySum / (STAFF_ABILITIES - 1);
    // The rating falls between ten below the level and five above it, within 0 to 100. Level 60
    // gives 50 to 65. Levels 10 to 19 have a floor of 10, so level 15 gives 10 to 20, and level 98
    // gives 88 to 100.
    int nLow = (nLevel >= 10 && nLevel < 20) ? 10 : nLevel - 10;
    int nHigh = nLevel >= 96 ? 100 : nLevel + 5;
    nLow = nLow < 0 ? 0 : nLow;
    nHigh = nHigh > 100 ? 100 : nHigh;
    m_byRating = static_cast<uint8_t>(nLow + plat::rand() % (nHigh - nLow + 1));

    // Morale starts between 50 and 69.
    m_byMorale = static_cast<uint8_t>(50 + plat::rand() % 20);
    // Read from the scale by the rating just drawn, so it has to come after it; a rating of 0 gets
    // the first entry.
    m_dwWage = static_cast<uint32_t>(GetWageScaleEntry(m_byRating));
    m_byPreviousRating = m_byRating;
}
