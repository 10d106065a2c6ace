/*
 * Creates, stores and ages youth players. A youth comes either from a binary stream through Load
 * or from GenerateYouthRecord, which draws birth date, name, role, potential and attributes in
 * that order, since later draws use the earlier ones. Both ways enter him in the root's player
 * table and set m_bRegistered, which tells the destructor to take him out again. The root's league
 * statistics supply averages for the draws and are seeded where they are empty. A file-wide
 * switch, held by StartWorldScope, selects which of two potential rules applies.
 */
#include "world/people/CYouthDatabase.h"

#include "common/CBinaryFile.h"
#include "common/CRecordPool.h"
#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/PersonOwners.h"
#include "platform/Random.h"
#include "world/clubs/CLeagueStatistics.h"
#include "world/people/CNameGenerator.h"
#include "world/people/NationalityTable.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLevels = 5;
// A youth's potential centres a little below where his club's own players
// stand: a share of the club's strength, less some for each division below
// the top. The draw of the potential table (mean some 56) spreads him around
// it, half a point for each of its points, so that a club brings up its stars
// and its misses; the club keeps the better ones, and the divisions keep
// their levels from one generation to the next.
constexpr int kPotentialBase = 5;
// Strength 70 in division 2 gives a centre of 5 + 56 - 6 = 55.
constexpr int kPotentialPerStrength = 80;  // per cent
constexpr int kPotentialPerLevel = 6;
constexpr int kPotentialDrawMean = 56;
constexpr int kPotentialDrawShare = 2;
// The floor holds for both potential rules, the start world's included; the ceiling is applied in
// YouthPotential alone.
constexpr int kPotentialLowest = 20;
constexpr int kPotentialHighest = 99;
// A start world's youth may outgrow his club by up to this share of its
// strength, his draw's share of that.
constexpr int kStartWorldSpreadShare = 4;

// Both ranges include their ends: a draw from nLow to nHigh gives a potential from nPotentialLow
// to nPotentialHigh.
struct POTENTIALROW {
    int nLow, nHigh, nPotentialLow, nPotentialHigh;
};
// The rows must cover the draws without a gap. With rand() % 100 the last row is reached by the
// draw 99 alone, one chance in a hundred, while the first row takes 26 of them.
const POTENTIALROW kPotentialRows[] = {
    {0, 25, 20, 40}, {26, 60, 41, 60}, {61, 75, 61, 70}, {76, 85, 71, 79},
    {86, 96, 80, 90}, {97, 98, 91, 94}, {99, 100, 95, 100},
};


// a + rand() % span, a span of 0 counting as 1.
int DrawFrom(int nLow, int nSpan)
{
    // The top of the span is left out: DrawFrom(30, 10) gives 30 to 39.
    return nLow + plat::rand() % (nSpan > 0 ? nSpan : 1);
}

}  // namespace

CYouthDatabase::CYouthDatabase(CBinaryReader& reader, CCountryDatabase* pCountry, CDivisionDatabase* pDivision,
                               CClubDatabase* pClub)
{
    m_bLoaded = Load(reader, pCountry, pDivision, pClub);
    if (!m_bLoaded || !m_pDatabaseHandler)
        return;
    // The count must grow with each youth read, because GenerateYouthRecord takes count + 1 as the
    // next new identifier.
    m_pDatabaseHandler->Identifiers().SetPlayerCount(m_pDatabaseHandler->Identifiers().GetPlayerCount() + 1);
    m_pDatabaseHandler->Identifiers().AddPlayerToIDTable(m_idPerson, this);
    m_bRegistered = true;
}

// Country, division and club are set before the generation because it reads all three: for the
// year, the nationality, the league level and the club's strength. Without a club they stay as the
// base class left them, and the generation falls back to random choices.
CYouthDatabase::CYouthDatabase(CClubDatabase* pClub, int nPosition, int nAge)
{
    m_dwFlags = 0;
    if (pClub) {
        m_pCountry = pClub->m_pCountry;
        m_pDivision = pClub->m_pDivision;
        m_pClub = pClub;
        m_wClubId = pClub->m_wClubId;
    }
    GenerateYouthRecord(nPosition, true, nAge);
    m_bLoaded = true;
}

void* CYouthDatabase::operator new(size_t nBytes) { return NewPooledRecord<CYouthDatabase>(nBytes); }

void CYouthDatabase::operator delete(void* pYouth, size_t nBytes)
{
    DeletePooledRecord<CYouthDatabase>(pYouth, nBytes);
}

CYouthDatabase::~CYouthDatabase()
{
    FreeCareer();
    if (m_bRegistered && m_pDatabaseHandler) {
        LPITEMPLAYERINFORMATION pEntry = m_pDatabaseHandler->Identifiers().GetPlayerInformation(m_idPerson);
        // The table entry is cleared only while it still points to this record, so that another
        // record now standing under the same identifier keeps its entry.
        if (pEntry && pEntry->pYouth == this) {
            m_pDatabaseHandler->Identifiers().RemovePlayerFromIDTable(true, m_idPerson, true);
            pEntry->pYouth = nullptr;
        }
    }
}

// The list holds plain pointers owned by the youth, so the entries are deleted before the list is
// emptied.
void CYouthDatabase::FreeCareer()
{
    for (PLAYERCAREERENTRY* pEntry : m_Career.Items<PLAYERCAREERENTRY>())
        delete pEntry;
    m_Career.RemoveAll();
    m_byCareerCount = 0;
}

// Has to be called once another owner holds the entries; otherwise the destructor would delete
// them through FreeCareer while they are still in use there.
void CYouthDatabase::EmptyCareerWithoutFreeing()
{
    m_Career.RemoveAll();
    m_byCareerCount = 0;
}

// Reads the fields in the order in which Save writes them: the person block, value, yearly wage,
// rating, career count, two filler bytes, then the career entries. On false the record may be
// partly filled and stays unregistered.
bool CYouthDatabase::Load(CBinaryReader& reader, CCountryDatabase* pCountry, CDivisionDatabase* pDivision,
                          CClubDatabase* pClub)
{
    if (!CPersonDatabase::Load(reader, pCountry, pDivision, pClub))
        return false;
    uint8_t byCareerCount = 0;
    reader.ReadU32(m_dwValue);
    reader.ReadU32(m_dwYearlyWage);
    reader.ReadU8(m_byRating);
    reader.ReadU8(byCareerCount);
    reader.Skip(2);
    if (reader.Failed()) {
        DebugLog(0, "[CYouthDatabase::Load] Youth %u is cut short", m_idPerson);
        return false;
    }
    if (m_byRating > 100) {
        DebugLog(0, "[CYouthDatabase::Load] Youth %u has an invalid rating %u", m_idPerson, m_byRating);
        // The bytes themselves were read without trouble, so the reader has to be told that the
        // stream is bad.
        reader.Fail();
        return false;
    }
    // The count is checked against what the file can hold before any entry is read, so that a
    // damaged count does not start a long run of reads.
    if (!reader.CheckCount(byCareerCount, PLAYERCAREERENTRY::kFileBytes)) {
        DebugLog(0, "[CYouthDatabase::Load] Youth %u has more career entries than the file holds", m_idPerson);
        return false;
    }
    const bool bCareerRead = PLAYERCAREERENTRY::ReadList(reader, byCareerCount, m_Career);
    // Counted from the list and not taken from the file, so that it matches the entries held even
    // when the reading broke off.
    m_byCareerCount = static_cast<uint8_t>(m_Career.GetCount());
    if (!bCareerRead)
        return false;
    return true;
}

bool CYouthDatabase::Save(CBinaryWriter& writer) const
{
    CPersonDatabase::Save(writer);
    writer.WriteU32(m_dwValue);
    writer.WriteU32(m_dwYearlyWage);
    writer.WriteU8(m_byRating);
    // Taken from the list itself, so that it agrees with the entries written below.
    writer.WriteU8(static_cast<uint8_t>(m_Career.GetCount()));
    writer.WriteZeros(2);
    for (const PLAYERCAREERENTRY* pEntry : m_Career.Items<PLAYERCAREERENTRY>())
        pEntry->Write(writer);
    return !writer.Failed();
}

// Works in a chain: rating, then value from the rating, then wage from the value. The week's wage
// is 0.3 per cent of the value, rounded before it is multiplied by 52, so a value of 100000 gives
// 300 a week and, if rounding leaves that alone, 15600 a year.
void CYouthDatabase::UpdateValueAndWage()
{
    m_byRating = static_cast<uint8_t>(GetRatingForPosition(-1));
    // A rating of 100 reads the curve's entry 99.
    const int nRating = m_byRating > 99 ? 99 : m_byRating;
    m_dwValue = static_cast<uint32_t>(CDatabaseHandler::RoundMoneyValue(
        static_cast<int32_t>(std::lround(CPlayerDatabase::GetValueCurveEntry(0, nRating)))));
    const int32_t nWeekly = CDatabaseHandler::RoundMoneyValue(static_cast<int32_t>(m_dwValue * 0.003));
    m_dwYearlyWage = static_cast<uint32_t>(nWeekly) * 52;
}

// The value comes from the rating of the week before, as the rating is renewed last. The yearly
// wage is left as it was.
void CYouthDatabase::WeeklyUpdate()
{
    const int nRating = m_byRating > 99 ? 99 : m_byRating;
    m_dwValue = static_cast<uint32_t>(CDatabaseHandler::RoundMoneyValue(
        static_cast<int32_t>(std::lround(CPlayerDatabase::GetValueCurveEntry(0, nRating)))));
    if (m_pClub)
        m_pClub->AddYouthValue(static_cast<int32_t>(m_dwValue));
    m_byRating = static_cast<uint8_t>(GetRatingForPosition(-1));
}

int CYouthDatabase::GetRoleGroup(int nRole)
{
    // Several roles share a group: roles 2, 4, 5 and 6 all give group 2, and roles 8 to 10 give
    // group 4.
    static const int8_t kGroups[PLAYER_ROLE_COUNT] = {0, 1, 2, 1, 2, 2, 2, 3, 4, 4, 4, 5, 6, 6, 7, 7};
    return nRole >= 0 && nRole < PLAYER_ROLE_COUNT ? kGroups[nRole] : -1;
}

namespace {
// Shared by all youths, so it affects every generation that runs while a scope is alive.
bool s_bStartWorld = false;
}  // namespace

// Remembers the earlier setting instead of assuming false, so that an inner scope does not switch
// off an outer one when it ends.
CYouthDatabase::StartWorldScope::StartWorldScope() : m_bWasStartWorld(s_bStartWorld)
{
    s_bStartWorld = true;
}

CYouthDatabase::StartWorldScope::~StartWorldScope()
{
    s_bStartWorld = m_bWasStartWorld;
}

bool CYouthDatabase::IsDrawingStartWorld()
{
    return s_bStartWorld;
}

int CYouthDatabase::YouthPotential(int nClubStrength, int nDivisionNumber, int nDraw)
{
    // For strength 70, division 2 and a draw of 80 the centre is 55 and the draw adds (80 - 56) /
    // 2 = 12, giving 67. A weak club can fall below zero here, as with strength 20 in division 5
    // (5 + 16 - 24 = -3), so the clamp to 20 is needed.
    const int nCentre = kPotentialBase + nClubStrength * kPotentialPerStrength / 100 -
                        kPotentialPerLevel * (std::clamp(nDivisionNumber, 1, kLevels) - 1);
    return std::clamp(nCentre + (nDraw - kPotentialDrawMean) / kPotentialDrawShare, kPotentialLowest,
                      kPotentialHighest);
}

// When no row matches, nLow and nHigh are left untouched, so the caller's presets stand.
bool CYouthDatabase::GetPotentialRange(int nDraw, int& nLow, int& nHigh)
{
    for (const POTENTIALROW& row : kPotentialRows) {
        if (row.nLow <= nDraw && nDraw <= row.nHigh) {
            nLow = row.nPotentialLow;
            nHigh = row.nPotentialHigh;
            return true;
        }
    }
    return false;
}

void CYouthDatabase::GenerateYouthRecord(int nPosition, bool bNew, int nAge)
{
    CDatabaseHandler* pHandler = m_pDatabaseHandler;
    FreeCareer();

    // Born 14 to 17 years before the year of his country (or of a leading one).
    CCountryDatabase* pCountry = m_pCountry;
    if (!pCountry)
        pCountry = GetRandomLeadingCountry(pHandler);
    const int nYear = GetCountryCurrentYear(pCountry);
    // Three times in four k is 1; otherwise it is drawn evenly from 0 to 3. So 13 in 16 are born
    // 16 years before the current year, and 1 in 16 each 17, 15 and 14 years before.
    const int k = plat::rand() % 4 != 0 ? 1 : plat::rand() % 4;
    // One of a given age is born in the year that makes him that age or a
    // year more by the day of the year.
    m_DateOfBirth.wYear = static_cast<uint16_t>(nAge > 0 ? nYear - nAge - 1 : nYear - 17 + k);
    // The youngest year group is born in January to June only.
    m_DateOfBirth.byMonth = static_cast<uint8_t>(m_DateOfBirth.wYear == nYear - 14 ? plat::rand() % 6 + 1
                                                                                    : plat::rand() % 12 + 1);
    // 1999 is no leap year, so February has 28 days and the date drawn is valid in any birth year.
    const int nDays = CDate(1999, m_DateOfBirth.byMonth, 1).GetDaysInMonth();
    m_DateOfBirth.byDay = static_cast<uint8_t>(plat::rand() % nDays + 1);

    // Nationality: mostly his club's country.
    const NATIONALITYROW* pRow = nullptr;
    if (pHandler) {
        // True for 98 draws in 100. The rest, youths without a club and countries without a row
        // take a random row below.
        if (m_pClub && plat::rand() % 100 <= 97)
            pRow = pHandler->Names().GetNationalityRow(GetCountryNationality(m_pClub->m_pCountry));
        if (!pRow)
            pRow = pHandler->Names().GetNationalityRow(plat::rand() % NATIONALITY_COUNT + 1);
    }
    if (pRow) {
        const char* pszFirst = pHandler->Names().DrawFirstName(*pRow);
        const char* pszLast = pHandler->Names().DrawLastName(*pRow);
        // Starting from the present offsets keeps the old name where no new one was drawn.
        uint32_t dwFirst = m_dwFirstNameOffset, dwLast = m_dwLastNameOffset;
        if (pszFirst && !pHandler->Names().FindName(NAMEDICTIONARY_FIRST, pszFirst, dwFirst))
            DebugLog(0, "[CYouthDatabase::GenerateYouthRecord] First Name %s not found!", pszFirst);
        if (pszLast && !pHandler->Names().FindName(NAMEDICTIONARY_LAST, pszLast, dwLast))
            DebugLog(0, "[CYouthDatabase::GenerateYouthRecord] Last Name %s not found!", pszLast);
        SetNameOffsets(dwFirst, dwLast);
    }

    m_wRoleMask = 0;
    m_byPosition = static_cast<uint8_t>(nPosition >= 0 && nPosition < PLAYER_POSITION_COUNT ? nPosition : 0);
    m_byAppearanceType = m_byAppearanceVariant = 0;
    if (pRow)
        DrawAppearance(pRow->byNationality);

    // Provisional potential; it also decides how many roles he can play.
    int nPotLow = 20, nPotHigh = 40;
    GetPotentialRange(plat::rand() % 100, nPotLow, nPotHigh);
    const int nProvisional = nPotLow + plat::rand() % (nPotHigh - nPotLow + 1);
    m_awAttributes[PLAYER_ATTRIBUTE_REPUTATION] = 0;
    // Attributes are stored in hundredths, so a potential of 57 is kept as 5700. It must stand
    // here before GenerateRoles runs.
    m_awAttributes[PLAYER_ATTRIBUTE_POTENTIAL] = static_cast<uint16_t>(nProvisional * 100);
    GenerateRoles(true);

    int nGroup = GetRoleGroup(m_byRole);
    if (nGroup < 0) {
        DebugLog(0, "[CYouthDatabase::GenerateYouthRecord] WARNING: Player role not found!");
        nGroup = 1;
    }
    int nLevel = 0;
    if (m_pDivision) {
        nLevel = m_pDivision->m_byDivisionNumber - 1;
        // Levels count from 0 for the statistics: division 1 is level 0, and division 5 and those
        // below it share level 4.
        nLevel = nLevel < 0 ? 0 : (nLevel >= kLevels ? kLevels - 1 : nLevel);
    } else {
        nLevel = plat::rand() % kLevels;
    }

    // How strong his club is shapes what he becomes.
    int u = 0;
    if (!m_pClub) {
        u = 50 + plat::rand() % 30;
    } else if (m_pClub->m_byReputation != 0 || m_pClub->m_bySupportLevel != 0) {
        // A club with neither reputation nor support has no usable rating, so the average
        // reputation of the league's players of his role group and level stands in for it.
        u = m_pClub->GetClubRating();
    } else if (pHandler) {
        uint32_t dwSum = 0, dwCount = 0;
        pHandler->LeagueStatistics().Get(nLevel, PLAYER_ATTRIBUTE_REPUTATION, nGroup, dwSum, dwCount);
        u = dwCount ? static_cast<int>(dwSum / dwCount) : 0;
    }
    // Scaled by the draw alone, the youths of every club grew to half its
    // players' level, and the top clubs' squads thinned as their men retired.
    // A start world's youths are still drawn so, with the same draws, so
    // that the start a new game is given stays what it was.
    int nPotential = 0;
    if (s_bStartWorld) {
        // With u = 60 up to 15 is added, so v is 60 to 75 and a provisional potential of 50
        // becomes 30 to 37.
        const int v = u > 0 ? std::min(u + plat::rand() % (u / kStartWorldSpreadShare + 1), 100) : u;
        nPotential = std::max(static_cast<int>(nProvisional * v * 0.01), kPotentialLowest);
    } else {
        // The level counts from 0 and the function expects the division number, hence the + 1.
        nPotential = YouthPotential(u, nLevel + 1, nProvisional);
    }

    // Playing skills from the age curve at his potential.
    const int nAgeIndex = GetAge() - PERSON_AGE_CURVE_FIRST_AGE;
    int nSmallestSkill = 0;
    uint16_t awValues[PLAYER_ATTRIBUTE_COUNT] = {};
    for (int i = 0; i < PLAYER_SKILL_COUNT; ++i) {
        // Skills his role has no target for stay 0 and do not count towards the smallest skill.
        if (s_abyRoleTargets[m_byRole][i] == 0)
            continue;
        const int m = GetAttributeForAge(i, nAgeIndex, nPotential);
        // The skill falls between three quarters of the curve's value and one below it: for m = 40
        // it is 30 to 39.
        const int nLow = static_cast<int>(0.75 * m);
        const int nValue = DrawFrom(nLow, m - nLow);
        awValues[i] = static_cast<uint16_t>(nValue > 100 ? 100 : (nValue < 0 ? 0 : nValue));
        if (awValues[i] != 0 && (nSmallestSkill == 0 || awValues[i] < nSmallestSkill))
            nSmallestSkill = awValues[i];
    }
    // The other attributes from what the league's players of his group have.
    for (int i = PLAYER_SKILL_COUNT; i < PLAYER_ATTRIBUTE_COUNT; ++i) {
        if (i == PLAYER_ATTRIBUTE_POTENTIAL)
            continue;
        uint32_t dwSum = 0, dwCount = 0;
        if (!pHandler || !pHandler->LeagueStatistics().Get(nLevel, i, nGroup, dwSum, dwCount)) {
            DebugLog(0, "[CYouthDatabase::GenerateYouthRecord] WARNING: Individual statistic not found!");
            continue;
        }
        // An empty statistic is seeded with a value of 30 to 39 and stored, so that later youths
        // of this level and group draw around the same average.
        if (dwCount == 0) {
            dwCount = 1;
            dwSum = static_cast<uint32_t>(30 + plat::rand() % 10);
            pHandler->LeagueStatistics().Set(nLevel, i, nGroup, dwSum, dwCount);
        }
        const int c = static_cast<int>(dwSum / dwCount);
        const int d = static_cast<int>(0.1 * c);
        // Spreads evenly by a tenth to either side: an average of 45 gives d = 4 and values from
        // 41 to 49. Below 10 there is no spread.
        const int nValue = c - d + plat::rand() % (2 * d + 1);
        awValues[i] = static_cast<uint16_t>(nValue > 100 ? 100 : (nValue < 0 ? 0 : nValue));
    }
    // Replaces whatever the loops drew for this attribute with his lowest skill above 0.
    if (bNew)
        awValues[PLAYER_ATTRIBUTE_HANDLING] = static_cast<uint16_t>(nSmallestSkill);

    m_byRecordStatus = 1;
    for (int i = 0; i < PLAYER_ATTRIBUTE_COUNT; ++i)
        m_awAttributes[i] = static_cast<uint16_t>(awValues[i] * 100);
    // Has to follow the loop, which has just overwritten the provisional potential with 0.
    m_awAttributes[PLAYER_ATTRIBUTE_POTENTIAL] = static_cast<uint16_t>(nPotential * 100);
    m_wInjuryDays = 0;
    m_byInjuryType = 0;
    m_byNationality = pRow ? pRow->byNationality : 0;
    UpdateValueAndWage();

    // A record drawn afresh keeps its identifier, history slot and table entry; only a new one
    // takes the next of each.
    if (bNew && pHandler) {
        m_idPerson = static_cast<ID_PLAYER>(pHandler->Identifiers().GetPlayerCount() + 1);
        pHandler->Identifiers().SetPlayerCount(static_cast<int>(m_idPerson));
        m_nHistorySlot = pHandler->GetHistorySlotCount() + 1;
        pHandler->RaiseHistorySlotCount(m_nHistorySlot);
        pHandler->Identifiers().AddPlayerToIDTable(m_idPerson, this);
        m_bRegistered = true;
    }
    // Assigns the whole word, so no flag of an earlier draw survives.
    m_dwFlags = YOUTH_FLAGS_NEW;
    m_byValueBand = 0;
}

// ---- injuries and readiness ----

int CYouthDatabase::DoYouthInjury(int nGroup)
{
    constexpr uint8_t kEventRecovery = 27;
    uint8_t byType = 0;
    const int nDays = CPlayerDatabase::DrawInjury(nGroup, m_byRole == PLAYER_ROLE_GOALKEEPER, byType);
    m_byInjuryType = byType;
    m_dwFlags |= PLAYER_FLAG_INJURED;
    // Adds up the days of his injuries, capped at what 16 bits hold. The history entry below gets
    // this injury's days alone.
    m_wInjuryDays = static_cast<uint16_t>(std::min(m_wInjuryDays + nDays, 0xFFFF));
    const CDate today = m_pDatabaseHandler ? m_pDatabaseHandler->GetGameDate() : CDate();
    auto* pEntry = new INJURYENTRY;
    today.GetYMD(pEntry->Date);
    pEntry->dwPersonId = m_idPerson;
    pEntry->wDays = static_cast<uint16_t>(nDays);
    pEntry->byType = byType;
    m_InjuryHistory.AddTail(pEntry);
    // Without a division the season length is 0, which rules out the release below.
    const int nSeasonDays = m_pDivision ? m_pDivision->m_SeasonEnd.DaysBetween(m_pDivision->m_SeasonStart) : 0;
    // In a season of 300 days he goes once his total reaches 151 days. The return comes before the
    // recovery event is entered, so none is left waiting for a released youth.
    if (m_pClub && m_pDatabaseHandler && !IsClubHumanManaged(m_pClub) && nSeasonDays > 0 &&
        m_wInjuryDays > nSeasonDays / 2) {
        m_pDatabaseHandler->ReleaseYouth(this);
        return 1;
    }
    if (m_pCountry)
        m_pCountry->AddEvent(kEventRecovery, CDate(today.GetValue(), nDays), m_idPerson);
    return 0;
}

void CYouthDatabase::OnEvent(int nEvent)
{
    if (nEvent != 27) {
        DebugLog(2, "[CYouthDatabase::OnEvent] Event %d for %s is not the youth's", nEvent, GetShortName());
        return;
    }
    // m_wInjuryDays is kept, because DoYouthInjury compares the running total with half the
    // season.
    m_byInjuryType = 0;
    m_dwFlags &= ~PLAYER_FLAG_INJURED;
}

bool CYouthDatabase::IsReadyForFirstTeam() const
{
    // The division drops the hundredths: 6499 counts as 64 and does not reach an average of 65. A
    // youth without a club is never ready.
    return m_pClub && m_awAttributes[PLAYER_ATTRIBUTE_POTENTIAL] / 100 >= m_pClub->m_byAverageRating;
}
