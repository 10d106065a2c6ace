#include "world/people/CPersonDatabase.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "common/CBinaryFile.h"
#include "common/CRecordPool.h"
#include "common/FieldBlock.h"
#include "common/DebugLog.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/PersonOwners.h"
#include "world/people/ShortName.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "world/people/CNameGenerator.h"
#include "world/people/NationalityTable.h"

#include <cstdio>
#include <cstring>

const char CPersonDatabase::s_szEmptyName[1] = {'\0'};
CDatabaseHandler* CPersonDatabase::m_pDatabaseHandler = nullptr;

namespace {

// Age curves by role: goalkeepers peak latest, the first defensive role a
// little earlier, every other role earliest. Index k = age - 14.
const uint8_t kAgeCurves[3][PERSON_AGE_CURVE_LENGTH] = {
    {55, 56, 58, 61, 64, 69, 74, 79, 85, 89, 92, 95, 97, 98, 99, 99, 100,
     99, 99, 98, 97, 95, 92, 89, 85, 79, 74, 69, 64, 61, 58, 56, 55},
    {58, 61, 64, 69, 74, 79, 85, 89, 92, 95, 97, 98, 99, 99, 100, 99, 99,
     98, 97, 95, 92, 89, 85, 79, 74, 69, 64, 61, 58, 54, 53, 52, 51},
    {64, 69, 74, 79, 85, 89, 92, 95, 97, 98, 99, 99, 100, 99, 99, 98, 97,
     95, 92, 89, 85, 79, 74, 69, 64, 60, 58, 56, 55, 54, 53, 52, 51},
};

}  // namespace

// Rows 2-4, 6, 9-10 and 13 repeat the row above them. A keeper's Handling
// aims lower than a forward's Shooting, so that shots at a keeper of the same
// standing go in about as often as they do on real pitches.
#define TARGET_TAIL 0, 0, 100, 0, 0, 0, 0, 100, 0, 0, 0, 100, 100, 100
const uint8_t CPersonDatabase::s_abyRoleTargets[PLAYER_ROLE_COUNT][PLAYER_ATTRIBUTE_COUNT] = {
    {70, 30, 50, 25, 25, 25, 60, 40, TARGET_TAIL},
    {1, 100, 90, 40, 95, 40, 80, 40, TARGET_TAIL},
    {1, 100, 90, 40, 95, 40, 80, 40, TARGET_TAIL},
    {1, 100, 90, 40, 95, 40, 80, 40, TARGET_TAIL},
    {1, 100, 90, 40, 95, 40, 80, 40, TARGET_TAIL},
    {1, 100, 95, 90, 45, 30, 45, 85, TARGET_TAIL},
    {1, 100, 95, 90, 45, 30, 45, 85, TARGET_TAIL},
    {1, 100, 95, 50, 80, 30, 90, 50, TARGET_TAIL},
    {1, 60, 100, 95, 50, 100, 80, 65, TARGET_TAIL},
    {1, 60, 100, 95, 50, 100, 80, 65, TARGET_TAIL},
    {1, 60, 100, 95, 50, 100, 80, 65, TARGET_TAIL},
    {1, 65, 80, 90, 65, 100, 55, 80, TARGET_TAIL},
    {1, 45, 100, 100, 55, 100, 60, 100, TARGET_TAIL},
    {1, 45, 100, 100, 55, 100, 60, 100, TARGET_TAIL},
    {1, 45, 55, 55, 95, 100, 80, 90, TARGET_TAIL},
    {1, 45, 55, 55, 95, 100, 95, 90, TARGET_TAIL},
};
#undef TARGET_TAIL

namespace {

// The fixed part of a person on file, before the injury and disciplinary
// entries: the name offsets, history slot, date of birth, identifier, flags
// and reserved word, four counts and masks, the attributes, the club, eight
// single bytes and two of padding.
constexpr size_t kPersonBlockBytes = 3 * 4 + 4 + 3 * 4 + 4 * 2 + PLAYER_ATTRIBUTE_COUNT * 2 + 2 + 8 + 2;
constexpr uint16_t kRoleMaskNotSet = 0xFFFF;
constexpr uint8_t kByteNotSet = 0xFF;
constexpr int kShortNameBuffers = 15;

// An injury entry on file: its date, the person, the days and two bytes.
constexpr size_t kInjuryEntryBytes = 4 + 4 + 2 + 2;

bool ReadInjuryEntry(CBinaryReader& reader, INJURYENTRY& entry)
{
    // Taken whole, its length checked once rather than a field at a time.
    uint8_t abyEntry[kInjuryEntryBytes];
    if (!reader.ReadBytes(abyEntry, sizeof(abyEntry)))
        return false;
    CFieldBlockReader block(abyEntry, sizeof(abyEntry));
    CPersonDatabase::TakeDate(block, entry.Date);
    entry.dwPersonId = block.U32();
    entry.wDays = block.U16();
    entry.byType = block.U8();
    entry.byZero = block.U8();
    return true;
}

void WriteInjuryEntry(CBinaryWriter& writer, const INJURYENTRY& entry)
{
    CPersonDatabase::WriteDate(writer, entry.Date);
    writer.WriteU32(entry.dwPersonId);
    writer.WriteU16(entry.wDays);
    writer.WriteU8(entry.byType);
    writer.WriteU8(entry.byZero);
}

}  // namespace

void* INJURYENTRY::operator new(size_t nBytes) { return NewPooledRecord<INJURYENTRY>(nBytes); }

void INJURYENTRY::operator delete(void* pEntry, size_t nBytes) { DeletePooledRecord<INJURYENTRY>(pEntry, nBytes); }

void* DISCIPLINARYENTRY::operator new(size_t nBytes) { return NewPooledRecord<DISCIPLINARYENTRY>(nBytes); }

void DISCIPLINARYENTRY::operator delete(void* pEntry, size_t nBytes)
{
    DeletePooledRecord<DISCIPLINARYENTRY>(pEntry, nBytes);
}

CPersonDatabase::CPersonDatabase() : m_pszLastName(s_szEmptyName), m_pszFirstName(s_szEmptyName)
{
    // Each group a walk reads lies within one line of the two before the
    // club's, which starts a line (see the header).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    constexpr size_t kLine = kPrefetchLineBytes;
    constexpr size_t kScan = offsetof(CPersonDatabase, m_pClub);
    const auto within = [](size_t nFirst, size_t nEnd, size_t nLine) {
        return nFirst >= nLine && nEnd <= nLine + kLine;
    };
    static_assert(kScan % kLine == 0 && offsetof(CPersonDatabase, m_byValueBand) < kScan + kLine);
    static_assert(within(offsetof(CPersonDatabase, m_nHistorySlot),
                         offsetof(CPersonDatabase, m_awAttributes) + sizeof(m_awAttributes), kScan - kLine));
    static_assert(within(offsetof(CPersonDatabase, m_wRoleMask),
                         offsetof(CPersonDatabase, m_awAttributes) + sizeof(m_awAttributes), kScan - kLine));
#pragma GCC diagnostic pop
}

CPersonDatabase::~CPersonDatabase()
{
    FreeHistory();
}

void CPersonDatabase::FreeHistory()
{
    for (INJURYENTRY* pEntry : m_InjuryHistory.Items<INJURYENTRY>())
        delete pEntry;
    m_InjuryHistory.RemoveAll();
    for (DISCIPLINARYENTRY* pEntry : m_DisciplinaryHistory.Items<DISCIPLINARYENTRY>())
        delete pEntry;
    m_DisciplinaryHistory.RemoveAll();
}

bool CPersonDatabase::ReadDate(CBinaryReader& reader, DATERECORD& date)
{
    reader.ReadU16(date.wYear);
    reader.ReadU8(date.byMonth);
    reader.ReadU8(date.byDay);
    return !reader.Failed();
}

void CPersonDatabase::TakeDate(CFieldBlockReader& block, DATERECORD& date)
{
    date.wYear = block.U16();
    date.byMonth = block.U8();
    date.byDay = block.U8();
}

void CPersonDatabase::WriteDate(CBinaryWriter& writer, const DATERECORD& date)
{
    writer.WriteU16(date.wYear);
    writer.WriteU8(date.byMonth);
    writer.WriteU8(date.byDay);
}

bool CPersonDatabase::IsValidDate(const DATERECORD& date)
{
    return date.byMonth >= 1 && date.byMonth <= 12 && date.byDay >= 1 && date.byDay <= 31;
}

const char* CPersonDatabase::GetDictionaryName(int nDictionary, uint32_t dwOffset)
{
    if (!m_pDatabaseHandler)
        return s_szEmptyName;
    const char* pszName = nDictionary == NAMEDICTIONARY_LAST
                              ? m_pDatabaseHandler->Names().GetLastNameFromOffset(dwOffset)
                              : m_pDatabaseHandler->Names().GetFirstNameFromOffset(dwOffset);
    return pszName ? pszName : s_szEmptyName;
}

void CPersonDatabase::SetNameOffsets(uint32_t dwFirstNameOffset, uint32_t dwLastNameOffset)
{
    m_dwFirstNameOffset = dwFirstNameOffset;
    m_dwLastNameOffset = dwLastNameOffset;
    m_pszFirstName = GetDictionaryName(0, dwFirstNameOffset);
    m_pszLastName = GetDictionaryName(1, dwLastNameOffset);
}

bool CPersonDatabase::Load(CBinaryReader& reader, CCountryDatabase* pCountry, CDivisionDatabase* pDivision,
                           CClubDatabase* pClub)
{
    uint32_t dwFirstNameOffset = 0, dwLastNameOffset = 0, dwPersonId = 0, dwFlags = 0;
    int32_t nHistorySlot = 0;
    DATERECORD dateOfBirth;
    uint16_t wInjuries = 0, wDisciplinary = 0, wRoleMask = 0, wInjuryDays = 0, wClubId = 0;
    uint16_t awAttributes[PLAYER_ATTRIBUTE_COUNT] = {};
    uint8_t byNationality = 0, byPosition = 0, byRole = 0, byInjuryType = 0, byVariant = 0, byType = 0;
    uint8_t byStatus = 0, byValueBand = 0;

    uint8_t abyBlock[kPersonBlockBytes];
    if (!reader.ReadBytes(abyBlock, sizeof(abyBlock))) {
        DebugLog(0, "[CPersonDatabase::Load] The person block is cut short");
        return false;
    }
    {
        CFieldBlockReader block(abyBlock, sizeof(abyBlock));
        dwFirstNameOffset = block.U32();
        dwLastNameOffset = block.U32();
        nHistorySlot = static_cast<int32_t>(block.U32());
        TakeDate(block, dateOfBirth);
        dwPersonId = block.U32();
        dwFlags = block.U32();
        // A word nothing sets: written as zero, read past.
        block.Skip(4);
        wInjuries = block.U16();
        wDisciplinary = block.U16();
        wRoleMask = block.U16();
        wInjuryDays = block.U16();
        for (uint16_t& w : awAttributes)
            w = block.U16();
        wClubId = block.U16();
        byNationality = block.U8();
        byPosition = block.U8();
        byRole = block.U8();
        byInjuryType = block.U8();
        byVariant = block.U8();
        byType = block.U8();
        byStatus = block.U8();
        byValueBand = block.U8();
        block.Skip(2);
    }

    // Values that the file may leave unset are repaired; anything else out of
    // range means the record is damaged.
    if (byNationality == kByteNotSet)
        byNationality = GetCountryNationality(pCountry);
    if (byNationality > NATIONALITY_COUNT)
        byNationality = 0;
    if (byPosition == kByteNotSet)
        byPosition = 0;
    if (byRole == kByteNotSet)
        byRole = 0;
    // Counted without a branch an attribute, so that the compiler takes
    // several at once: every person of the world passes here.
    int nAttributesOutOfRange = 0;
    for (uint16_t w : awAttributes)
        nAttributesOutOfRange += w > PLAYER_ATTRIBUTE_MAX ? 1 : 0;
    const char* pszProblem = nullptr;
    if (dwPersonId == 0 || dwPersonId > PERSON_ID_LIMIT)
        pszProblem = "person id";
    else if (byPosition >= PLAYER_POSITION_COUNT)
        pszProblem = "position";
    else if (byRole >= PLAYER_ROLE_COUNT)
        pszProblem = "role";
    else if (nAttributesOutOfRange != 0)
        pszProblem = "attribute";
    else if (byInjuryType >= PERSON_INJURY_TYPES)
        pszProblem = "injury type";
    else if (byVariant > 5 || (byType != 0 && byType != 3 && byType != 4))
        pszProblem = "appearance";
    else if (!IsValidDate(dateOfBirth))
        pszProblem = "date of birth";
    else if (nHistorySlot < 0)
        pszProblem = "history slot";
    else if (wRoleMask != kRoleMaskNotSet && (wRoleMask & 0xFFFE) != wRoleMask)
        pszProblem = "role mask";
    if (pszProblem) {
        DebugLog(0, "[CPersonDatabase::Load] Person %u has an invalid %s", dwPersonId, pszProblem);
        reader.Fail();
        return false;
    }

    m_byRecordStatus = byStatus;
    m_wClubId = wClubId;
    m_dwFlags = dwFlags;
    m_idPerson = dwPersonId;
    m_byNationality = byNationality;
    m_nHistorySlot = nHistorySlot;
    if (m_pDatabaseHandler)
        m_pDatabaseHandler->RaiseHistorySlotCount(nHistorySlot);

    m_byPosition = byPosition;
    m_byRole = byRole;
    std::memcpy(m_awAttributes, awAttributes, sizeof(m_awAttributes));
    m_wRoleMask = wRoleMask;
    if (m_wRoleMask == kRoleMaskNotSet) {
        m_wRoleMask = 0;
        GenerateRoles(false);
    }

    m_wInjuryDays = wInjuryDays;
    m_byAppearanceVariant = byVariant;
    m_byAppearanceType = byType;
    m_byInjuryType = byInjuryType;
    m_DateOfBirth = dateOfBirth;
    m_byValueBand = byValueBand;
    SetNameOffsets(dwFirstNameOffset, dwLastNameOffset);
    if (*m_pszLastName == '\0' && dwLastNameOffset != 0)
        DebugLog(1, "[CPersonDatabase::Load] Person %u has name offsets outside the dictionaries", m_idPerson);

    m_pCountry = pCountry;
    m_pDivision = pDivision;
    m_pClub = pClub;

    if (!reader.CheckCount(static_cast<uint64_t>(wInjuries) + wDisciplinary, 12)) {
        DebugLog(0, "[CPersonDatabase::Load] Person %u has more history entries than the file holds", m_idPerson);
        return false;
    }
    for (int i = 0; i < wInjuries; ++i) {
        INJURYENTRY entry;
        if (!ReadInjuryEntry(reader, entry))
            return false;
        m_InjuryHistory.AddTail(new INJURYENTRY(entry));
    }
    for (int i = 0; i < wDisciplinary; ++i) {
        DISCIPLINARYENTRY entry;
        if (!reader.ReadBytes(entry.abyData, sizeof(entry.abyData)))
            return false;
        m_DisciplinaryHistory.AddTail(new DISCIPLINARYENTRY(entry));
    }
    return true;
}

bool CPersonDatabase::Save(CBinaryWriter& writer) const
{
    uint8_t abyBlock[kPersonBlockBytes];
    {
        CFieldBlockWriter block(abyBlock, sizeof(abyBlock));
        block.U32(m_dwFirstNameOffset);
        block.U32(m_dwLastNameOffset);
        block.U32(static_cast<uint32_t>(m_nHistorySlot));
        block.U16(m_DateOfBirth.wYear);
        block.U8(m_DateOfBirth.byMonth);
        block.U8(m_DateOfBirth.byDay);
        block.U32(m_idPerson);
        block.U32(m_dwFlags);
        block.Zeros(4);
        block.U16(static_cast<uint16_t>(m_InjuryHistory.GetCount()));
        block.U16(static_cast<uint16_t>(m_DisciplinaryHistory.GetCount()));
        block.U16(m_wRoleMask);
        block.U16(m_wInjuryDays);
        for (uint16_t w : m_awAttributes)
            block.U16(w);
        block.U16(m_wClubId);
        block.U8(m_byNationality);
        block.U8(m_byPosition);
        block.U8(m_byRole);
        block.U8(m_byInjuryType);
        block.U8(m_byAppearanceVariant);
        block.U8(m_byAppearanceType);
        block.U8(m_byRecordStatus);
        block.U8(m_byValueBand);
        block.Zeros(2);
    }
    writer.WriteBytes(abyBlock, sizeof(abyBlock));
    for (const INJURYENTRY* pEntry : m_InjuryHistory.Items<INJURYENTRY>())
        WriteInjuryEntry(writer, *pEntry);
    for (const DISCIPLINARYENTRY* pEntry : m_DisciplinaryHistory.Items<DISCIPLINARYENTRY>())
        writer.WriteBytes(pEntry->abyData, sizeof(pEntry->abyData));
    return !writer.Failed();
}

int CPersonDatabase::GetAge() const
{
    if (!m_pDatabaseHandler)
        return 0;
    return m_pDatabaseHandler->GetGameDate().GetAge(m_DateOfBirth.wYear, m_DateOfBirth.byMonth, m_DateOfBirth.byDay);
}

const char* CPersonDatabase::GetShortName() const
{
    return ShortNameInRotation<CPersonDatabase, kShortNameBuffers>(m_pszFirstName, m_pszLastName);
}

int CPersonDatabase::GetPositionFromRole(int nRole)
{
    if (nRole >= 0 && nRole < PLAYER_ROLE_COUNT)
        return GetPositionOfRole(nRole);
    DebugLog(0, "[CPlayerDatabase::GetPositionFromRole] Invalid Player Role!");
    return PLAYER_POSITION_ATTACKER;
}

void CPersonDatabase::PickRoles(int nFirstRole, int nGroupSize, int nCount, bool& bSetPrimary)
{
    // Never ask for more roles than the group still has free.
    int nFree = 0;
    for (int r = nFirstRole; r < nFirstRole + nGroupSize; ++r)
        nFree += (m_wRoleMask & (1u << r)) ? 0 : 1;
    if (nCount > nFree)
        nCount = nFree;
    bool bPrimaryThisPick = bSetPrimary && nCount > 0;
    int nFound = 0;
    while (nFound < nCount) {
        int nRole = nFirstRole + plat::rand() % nGroupSize;
        if (m_wRoleMask & (1u << nRole))
            continue;
        m_wRoleMask |= static_cast<uint16_t>(1u << nRole);
        if (bPrimaryThisPick && nFound == 0)
            m_byRole = static_cast<uint8_t>(nRole);
        ++nFound;
    }
    if (bPrimaryThisPick) {
        m_wRoleMask &= static_cast<uint16_t>(~(1u << m_byRole));
        bSetPrimary = false;
    }
}

void CPersonDatabase::GenerateRoles(bool bForcePrimary)
{
    int nAbility = m_awAttributes[PLAYER_ATTRIBUTE_REPUTATION] / 100;
    if (m_awAttributes[PLAYER_ATTRIBUTE_POTENTIAL] / 100 > nAbility)
        nAbility = m_awAttributes[PLAYER_ATTRIBUTE_POTENTIAL] / 100;
    const int nExtra = nAbility < 61 ? 0 : (nAbility < 81 ? 1 : 2);
    const int nMain = nAbility < 61 ? 1 : 2;

    if (m_byPosition > PLAYER_POSITION_ATTACKER)
        return;
    m_wRoleMask = 0;
    if (m_byPosition == PLAYER_POSITION_GOALKEEPER) {
        m_byRole = PLAYER_ROLE_GOALKEEPER;
        return;
    }
    bool bSetPrimary = bForcePrimary;
    switch (m_byPosition) {
    case PLAYER_POSITION_DEFENDER:
        PickRoles(PLAYER_ROLE_FIRST_DEFENDER, 6, nMain, bSetPrimary);
        PickRoles(PLAYER_ROLE_FIRST_MIDFIELDER, 5, nExtra, bSetPrimary);
        break;
    case PLAYER_POSITION_MIDFIELDER:
        PickRoles(PLAYER_ROLE_FIRST_MIDFIELDER, 5, nMain, bSetPrimary);
        if (nExtra > 0) {
            if (plat::rand() % 2 == 0)
                PickRoles(PLAYER_ROLE_FIRST_ATTACKER, 4, nExtra, bSetPrimary);
            else
                PickRoles(PLAYER_ROLE_FIRST_MIDFIELDER, 5, nExtra, bSetPrimary);
        }
        break;
    default:
        PickRoles(PLAYER_ROLE_FIRST_ATTACKER, 4, nMain, bSetPrimary);
        PickRoles(PLAYER_ROLE_FIRST_MIDFIELDER, 5, nExtra, bSetPrimary);
        break;
    }
}

namespace {

// Where a person stands on his role's age curve for a level: what the value
// of each of his attributes should be is read from it.
struct AgeCurvePoint {
    int nRole;
    int nCurveValue;
    int nLevel;
};

AgeCurvePoint CurvePoint(const CPersonDatabase& person, int nAgeIndex, int nLevel)
{
    if (nLevel == 0)
        nLevel = person.m_awAttributes[PLAYER_ATTRIBUTE_POTENTIAL] / 100;
    // Ages outside 14..46 read the nearest end of the curve.
    nAgeIndex = std::clamp(nAgeIndex, 0, PERSON_AGE_CURVE_LENGTH - 1);
    const int nRole = person.m_byRole < PLAYER_ROLE_COUNT ? person.m_byRole : PLAYER_ROLE_COUNT - 1;
    const int nCurve = nRole == 0 ? 0 : (nRole == 1 ? 1 : 2);
    return {nRole, kAgeCurves[nCurve][nAgeIndex], nLevel};
}

int ValueOnCurve(const CPersonDatabase& person, const AgeCurvePoint& point, int nAttribute)
{
    if (person.m_byPosition != PLAYER_POSITION_GOALKEEPER && nAttribute == PLAYER_ATTRIBUTE_HANDLING)
        return person.m_awAttributes[PLAYER_ATTRIBUTE_HANDLING] / 100;
    const int nTarget = CPersonDatabase::s_abyRoleTargets[point.nRole][nAttribute];
    if (nTarget == 0)
        return point.nCurveValue;
    return point.nCurveValue * nTarget * point.nLevel / 10000;
}

#if defined(__SSE2__)
// Each role's targets as single-precision lanes, padded to whole vectors
// with roles that set no target.
constexpr int kAttributeLanes = (PLAYER_ATTRIBUTE_COUNT + 3) / 4 * 4;
struct RoleTargetLanes {
    alignas(32) float afTargets[kAttributeLanes] = {};
};

const auto kRoleTargetLanes = [] {
    std::array<RoleTargetLanes, PLAYER_ROLE_COUNT> lanes{};
    for (int nRole = 0; nRole < PLAYER_ROLE_COUNT; ++nRole)
        for (int i = 0; i < PLAYER_ATTRIBUTE_COUNT; ++i)
            lanes[static_cast<size_t>(nRole)].afTargets[i] = CPersonDatabase::s_abyRoleTargets[nRole][i];
    return lanes;
}();
#endif

}  // namespace

int CPersonDatabase::GetAttributeForAge(int nAttribute, int nAgeIndex, int nLevel) const
{
    if (nAttribute < 0 || nAttribute >= PLAYER_ATTRIBUTE_COUNT)
        return 0;
    return ValueOnCurve(*this, CurvePoint(*this, nAgeIndex, nLevel), nAttribute);
}

#if defined(__SSE2__)
namespace {

// The values of four attributes from nFirst as GetAttributesForAge gives
// them, for a curve's value times the level of 0 .. 65535 (Handling's
// exception aside). Every product is then below 2^24, exact in single
// precision, and its quotient by 10000 (under 1,678) rounds to a value on the
// same side of every whole number as the exact one (which is a whole number
// or at least 1/10000 away from one): the whole part is the integer quotient.
inline __m128i ValueLanes(const float* pfTargets, int nFirst, __m128 curveLevel, __m128i curve)
{
    const __m128 targets = _mm_load_ps(pfTargets + nFirst);
    const __m128i quotients = _mm_cvttps_epi32(_mm_div_ps(_mm_mul_ps(targets, curveLevel), _mm_set1_ps(10000.0f)));
    const __m128i none = _mm_castps_si128(_mm_cmpeq_ps(targets, _mm_setzero_ps()));
    return _mm_or_si128(_mm_and_si128(none, curve), _mm_andnot_si128(none, quotients));
}

#if defined(__x86_64__) && defined(__GNUC__)
#define BRELLOX_WIDE_AGE_VALUES 1
// What the week's training asks: the first attributes, to the last it trains.
constexpr int kWideAgeValues = 20;
static_assert(kWideAgeValues % 8 == 4, "whole groups of eight and one of four");
// The first kWideAgeValues values in hundredths, as the lanes above give
// them, eight to an instruction where the processor can: the same
// single-precision operations, so the same values to the bit.
[[gnu::target("avx2")]] void HundredthsForAgeWide(const float* pfTargets, int nCurveLevel, int nCurveValue,
                                                  float* afValues)
{
    const __m256 level = _mm256_set1_ps(static_cast<float>(nCurveLevel));
    const __m256 curve = _mm256_set1_ps(static_cast<float>(nCurveValue));
    const __m256 hundred = _mm256_set1_ps(100.0f);
    const __m256 divisor = _mm256_set1_ps(10000.0f);
    constexpr int kRound = _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC;
    for (int i = 0; i + 8 <= kWideAgeValues; i += 8) {
        const __m256 targets = _mm256_load_ps(pfTargets + i);
        const __m256 quotients = _mm256_round_ps(_mm256_div_ps(_mm256_mul_ps(targets, level), divisor), kRound);
        const __m256 values =
            _mm256_blendv_ps(quotients, curve, _mm256_cmp_ps(targets, _mm256_setzero_ps(), _CMP_EQ_OQ));
        _mm256_storeu_ps(afValues + i, _mm256_mul_ps(values, hundred));
    }
    constexpr int kLast = kWideAgeValues - 4;
    const __m128 targets = _mm_load_ps(pfTargets + kLast);
    const __m128 quotients = _mm_round_ps(
        _mm_div_ps(_mm_mul_ps(targets, _mm256_castps256_ps128(level)), _mm256_castps256_ps128(divisor)), kRound);
    const __m128 values =
        _mm_blendv_ps(quotients, _mm256_castps256_ps128(curve), _mm_cmpeq_ps(targets, _mm_setzero_ps()));
    _mm_storeu_ps(afValues + kLast, _mm_mul_ps(values, _mm256_castps256_ps128(hundred)));
}
#endif

}  // namespace
#endif

void CPersonDatabase::GetAttributesForAge(int nAgeIndex, int nLevel, int anValues[PLAYER_ATTRIBUTE_COUNT]) const
{
    // The role's row and the curve's value are read once, Handling's
    // exception is settled after.
    const AgeCurvePoint point = CurvePoint(*this, nAgeIndex, nLevel);
    const uint8_t* pbyTargets = s_abyRoleTargets[point.nRole];
    const int nCurveLevel = point.nCurveValue * point.nLevel;
#if defined(__SSE2__)
    if (nCurveLevel >= 0 && nCurveLevel <= 65535) {
        const float* pfTargets = kRoleTargetLanes[static_cast<size_t>(point.nRole)].afTargets;
        const __m128 level = _mm_set1_ps(static_cast<float>(nCurveLevel));
        const __m128i curve = _mm_set1_epi32(point.nCurveValue);
        alignas(16) int32_t anLanes[kAttributeLanes];
        for (int i = 0; i < kAttributeLanes; i += 4)
            _mm_store_si128(reinterpret_cast<__m128i*>(anLanes + i), ValueLanes(pfTargets, i, level, curve));
        std::copy_n(anLanes, PLAYER_ATTRIBUTE_COUNT, anValues);
        if (m_byPosition != PLAYER_POSITION_GOALKEEPER)
            anValues[PLAYER_ATTRIBUTE_HANDLING] = m_awAttributes[PLAYER_ATTRIBUTE_HANDLING] / 100;
        return;
    }
#endif
    const auto fill = [&](auto divide) {
        for (int nAttribute = 0; nAttribute < PLAYER_ATTRIBUTE_COUNT; ++nAttribute) {
            const int nTarget = pbyTargets[nAttribute];
            anValues[nAttribute] = nTarget == 0 ? point.nCurveValue : divide(nCurveLevel * nTarget);
        }
    };
    // A level of 0 or more (every one but a caller's odd request) gives no
    // negative product, which divides cheaper unsigned.
    if (nCurveLevel >= 0)
        fill([](int n) { return static_cast<int>(static_cast<unsigned>(n) / 10000u); });
    else
        fill([](int n) { return n / 10000; });
    if (m_byPosition != PLAYER_POSITION_GOALKEEPER)
        anValues[PLAYER_ATTRIBUTE_HANDLING] = m_awAttributes[PLAYER_ATTRIBUTE_HANDLING] / 100;
}

void CPersonDatabase::GetAttributeHundredthsForAge(int nAgeIndex, int nLevel, int nCount, float* afValues) const
{
    nCount = std::clamp<int>(nCount, 0, PLAYER_ATTRIBUTE_COUNT);
#if defined(__SSE2__)
    // Every week's training asks this of every person: the values are worked
    // out afresh from the curve's point rather than kept in the record, so
    // that the week reads no line of his but the skills' and the club's.
    const AgeCurvePoint point = CurvePoint(*this, nAgeIndex, nLevel);
    const int nCurveLevel = point.nCurveValue * point.nLevel;
    if (nCurveLevel >= 0 && nCurveLevel <= 65535) {
        const float* pfTargets = kRoleTargetLanes[static_cast<size_t>(point.nRole)].afTargets;
#if defined(BRELLOX_WIDE_AGE_VALUES)
        static const bool s_bWide = __builtin_cpu_supports("avx2");
        if (s_bWide && (nCount + 3) / 4 * 4 == kWideAgeValues)
            HundredthsForAgeWide(pfTargets, nCurveLevel, point.nCurveValue, afValues);
        else
#endif
        {
            const __m128 level = _mm_set1_ps(static_cast<float>(nCurveLevel));
            const __m128i curve = _mm_set1_epi32(point.nCurveValue);
            const __m128 hundred = _mm_set1_ps(100.0f);
            for (int i = 0; i < nCount; i += 4)
                _mm_storeu_ps(afValues + i,
                              _mm_mul_ps(_mm_cvtepi32_ps(ValueLanes(pfTargets, i, level, curve)), hundred));
        }
        if (m_byPosition != PLAYER_POSITION_GOALKEEPER && nCount > 0) {
            // An outfield player keeps his own handling, in whole points.
            const int nHandling = m_awAttributes[PLAYER_ATTRIBUTE_HANDLING] / 100;
            afValues[PLAYER_ATTRIBUTE_HANDLING] = static_cast<float>(nHandling) * 100.0f;
        }
        return;
    }
#endif
    int anValues[PLAYER_ATTRIBUTE_COUNT];
    GetAttributesForAge(nAgeIndex, nLevel, anValues);
    for (int i = 0; i < nCount; ++i)
        afValues[i] = static_cast<float>(anValues[i]) * 100.0f;
}

void CPersonDatabase::DrawAppearance(int nNationality)
{
    if (m_pDatabaseHandler)
        m_pDatabaseHandler->Names().DrawAppearance(nNationality, m_byAppearanceType, m_byAppearanceVariant);
}

int CPersonDatabase::GetHistoryRecordOffset(int nWeek) const
{
    if (m_nHistorySlot == 0)
        return -1;
    const int nSlots = m_pDatabaseHandler ? m_pDatabaseHandler->GetHistorySlotCount() : 0;
    return (((nWeek % 52) + 1) * 10 - 8) * nSlots + m_nHistorySlot * 10 - 10;
}

int CPersonDatabase::GetHistoryHeaderOffset() const
{
    if (m_nHistorySlot == 0)
        return -1;
    return m_nHistorySlot * 2 - 2;
}

const uint8_t CPersonDatabase::s_abyRoleWeights[PLAYER_ROLE_COUNT][PLAYER_SKILL_COUNT] = {
    {60, 5, 9, 3, 3, 3, 10, 7},
    {0, 37, 4, 4, 21, 4, 21, 9},
    {0, 37, 21, 4, 21, 4, 9, 4},
    {0, 37, 9, 4, 21, 4, 21, 4},
    {0, 37, 21, 4, 21, 4, 9, 4},
    {0, 21, 21, 21, 6, 4, 6, 21},
    {0, 21, 21, 21, 6, 4, 6, 21},
    {0, 22, 22, 10, 15, 8, 15, 8},
    {0, 6, 21, 21, 8, 21, 10, 13},
    {0, 6, 21, 21, 8, 21, 10, 13},
    {0, 6, 21, 21, 8, 21, 10, 13},
    {0, 4, 18, 22, 12, 22, 6, 16},
    {0, 4, 21, 21, 6, 21, 6, 21},
    {0, 4, 21, 21, 6, 21, 6, 21},
    {0, 4, 6, 6, 23, 23, 23, 15},
    {0, 4, 6, 6, 21, 27, 15, 21},
};

namespace {

// What a role's rating reads, worked out once: the skills it weighs (a skill
// of weight 0 adds nothing) with their weights and targets, and the full
// marks of the skills it sets no target (any value reaches it). A skill a
// counts w * min(a / t, 100); a / t for every 16-bit a and every target t of
// 1-255 is (a * ceil(2^32 / t)) >> 32, exactly over that whole range: the
// side building asks for millions of ratings a season, and this multiplies
// where it would divide and branch.
struct RoleRating {
    struct Term {
        uint64_t qwReciprocal;
        int nSkill;
        int nWeight;
    };
    int nFixed = 0;
    int nTerms = 0;
    Term aTerms[PLAYER_SKILL_COUNT] = {};
};

std::array<RoleRating, PLAYER_ROLE_COUNT> MakeRoleRatings()
{
    std::array<RoleRating, PLAYER_ROLE_COUNT> ratings{};
    for (int nRole = 0; nRole < PLAYER_ROLE_COUNT; ++nRole) {
        RoleRating& rating = ratings[nRole];
        for (int i = 0; i < PLAYER_SKILL_COUNT; ++i) {
            const uint64_t t = CPersonDatabase::s_abyRoleTargets[nRole][i];
            const int w = CPersonDatabase::s_abyRoleWeights[nRole][i];
            if (w == 0)
                continue;
            if (t == 0)
                rating.nFixed += w * 100;
            else
                rating.aTerms[rating.nTerms++] = {((uint64_t{1} << 32) + t - 1) / t, i, w};
        }
    }
    return ratings;
}

const std::array<RoleRating, PLAYER_ROLE_COUNT> kRoleRatings = MakeRoleRatings();

#if defined(__SSE2__)
// The same rating with the eight skills side by side, a / t as a times 1 / t
// rounded up to single precision: the product is never below the quotient
// and exceeds it by under 2^-22 of it, so a whole quotient stays whole and
// one that is not (at least 1/t short of the next whole number) stays short of
// it for every 16-bit a; its whole part capped at 100 is the quotient above.
// A product waits on no divider, and the side building asks for millions. A
// skill without a term is multiplied by 1 and weighs 0.
static_assert(PLAYER_SKILL_COUNT == 8, "two vectors of four skills");

float RoundedUpReciprocal(int t)
{
    float r = 1.0f / static_cast<float>(t);
    // r * t is exact in double: 24 bits by at most 8.
    if (static_cast<double>(r) * t < 1.0)
        r = std::nextafter(r, 2.0f);
    return r;
}

struct RoleRatingLanes {
    alignas(16) float afReciprocals[PLAYER_SKILL_COUNT];
    alignas(16) int16_t anWeights[PLAYER_SKILL_COUNT];
    int nFixed;
};

std::array<RoleRatingLanes, PLAYER_ROLE_COUNT> MakeRoleRatingLanes()
{
    std::array<RoleRatingLanes, PLAYER_ROLE_COUNT> lanes{};
    for (int nRole = 0; nRole < PLAYER_ROLE_COUNT; ++nRole) {
        RoleRatingLanes& lane = lanes[static_cast<size_t>(nRole)];
        std::fill(std::begin(lane.afReciprocals), std::end(lane.afReciprocals), 1.0f);
        const RoleRating& rating = kRoleRatings[static_cast<size_t>(nRole)];
        lane.nFixed = rating.nFixed;
        for (int i = 0; i < rating.nTerms; ++i) {
            const RoleRating::Term& term = rating.aTerms[i];
            lane.afReciprocals[term.nSkill] =
                RoundedUpReciprocal(CPersonDatabase::s_abyRoleTargets[nRole][term.nSkill]);
            lane.anWeights[term.nSkill] = static_cast<int16_t>(term.nWeight);
        }
    }
    return lanes;
}

const std::array<RoleRatingLanes, PLAYER_ROLE_COUNT> kRoleRatingLanes = MakeRoleRatingLanes();
#endif

}  // namespace

int CPersonDatabase::GetRatingForPosition(int nRole) const
{
    if (nRole == -1)
        nRole = m_byRole;
    if (nRole < 0 || nRole >= PLAYER_ROLE_COUNT)
        return 0;
#if defined(__SSE2__)
    // The skills are the record's first eight attributes.
    const RoleRatingLanes& lanes = kRoleRatingLanes[static_cast<size_t>(nRole)];
    const __m128i skills = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_awAttributes));
    const __m128 full = _mm_set1_ps(100.0f);
    const __m128 low = _mm_min_ps(
        _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(skills, _mm_setzero_si128())), _mm_load_ps(lanes.afReciprocals)),
        full);
    const __m128 high = _mm_min_ps(_mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(skills, _mm_setzero_si128())),
                                              _mm_load_ps(lanes.afReciprocals + 4)),
                                   full);
    const __m128i shares = _mm_packs_epi32(_mm_cvttps_epi32(low), _mm_cvttps_epi32(high));
    __m128i sums = _mm_madd_epi16(shares, _mm_load_si128(reinterpret_cast<const __m128i*>(lanes.anWeights)));
    sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, _MM_SHUFFLE(1, 0, 3, 2)));
    sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, _MM_SHUFFLE(2, 3, 0, 1)));
    return (lanes.nFixed + _mm_cvtsi128_si32(sums)) / 100;
#else
    const RoleRating& rating = kRoleRatings[static_cast<size_t>(nRole)];
    int nSum = rating.nFixed;
    for (int i = 0; i < rating.nTerms; ++i) {
        const RoleRating::Term& term = rating.aTerms[i];
        const uint64_t a = m_awAttributes[term.nSkill];
        nSum += term.nWeight * static_cast<int>(std::min<uint64_t>((a * term.qwReciprocal) >> 32, 100));
    }
    return nSum / 100;
#endif
}

void CPersonDatabase::GetRatingsForRoles(uint32_t dwRoles, int16_t anRatings[PLAYER_ROLE_COUNT]) const
{
    dwRoles &= (1u << PLAYER_ROLE_COUNT) - 1;
#if defined(__SSE2__)
    // The arithmetic of GetRatingForPosition, with the skills turned into
    // lanes once.
    const __m128i skills = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_awAttributes));
    const __m128 lowSkills = _mm_cvtepi32_ps(_mm_unpacklo_epi16(skills, _mm_setzero_si128()));
    const __m128 highSkills = _mm_cvtepi32_ps(_mm_unpackhi_epi16(skills, _mm_setzero_si128()));
    const __m128 full = _mm_set1_ps(100.0f);
    while (dwRoles) {
        const int nRole = __builtin_ctz(dwRoles);
        dwRoles &= dwRoles - 1;
        const RoleRatingLanes& lanes = kRoleRatingLanes[static_cast<size_t>(nRole)];
        const __m128 low = _mm_min_ps(_mm_mul_ps(lowSkills, _mm_load_ps(lanes.afReciprocals)), full);
        const __m128 high = _mm_min_ps(_mm_mul_ps(highSkills, _mm_load_ps(lanes.afReciprocals + 4)), full);
        const __m128i shares = _mm_packs_epi32(_mm_cvttps_epi32(low), _mm_cvttps_epi32(high));
        __m128i sums = _mm_madd_epi16(shares, _mm_load_si128(reinterpret_cast<const __m128i*>(lanes.anWeights)));
        sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, _MM_SHUFFLE(1, 0, 3, 2)));
        sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, _MM_SHUFFLE(2, 3, 0, 1)));
        anRatings[nRole] = static_cast<int16_t>((lanes.nFixed + _mm_cvtsi128_si32(sums)) / 100);
    }
#else
    while (dwRoles) {
        const int nRole = __builtin_ctz(dwRoles);
        dwRoles &= dwRoles - 1;
        anRatings[nRole] = static_cast<int16_t>(GetRatingForPosition(nRole));
    }
#endif
}

#if defined(__SSE2__)
namespace {

// The same ratings for all sixteen roles at once, turned the other way: for
// each skill its targets' reciprocals and weights side by side by role, so
// that a skill's shares of every role come from four products. Each share w * min(a / t,
// 100) and each sum (the weights of a role add up to 100) stays within 16
// bits, exactly as GetRatingsForRoles works them out.
struct EveryRoleLanes {
    struct Skill {
        alignas(16) float afReciprocals[PLAYER_ROLE_COUNT];
        alignas(16) int16_t anWeights[PLAYER_ROLE_COUNT];
    };
    Skill aSkills[PLAYER_SKILL_COUNT];
    alignas(16) int16_t anFixed[PLAYER_ROLE_COUNT];
};
static_assert(PLAYER_ROLE_COUNT == 16, "two vectors of eight roles");

const EveryRoleLanes kEveryRoleLanes = [] {
    EveryRoleLanes lanes{};
    for (int nRole = 0; nRole < PLAYER_ROLE_COUNT; ++nRole) {
        const RoleRatingLanes& role = kRoleRatingLanes[static_cast<size_t>(nRole)];
        for (int i = 0; i < PLAYER_SKILL_COUNT; ++i) {
            lanes.aSkills[i].afReciprocals[nRole] = role.afReciprocals[i];
            lanes.aSkills[i].anWeights[nRole] = role.anWeights[i];
        }
        lanes.anFixed[nRole] = static_cast<int16_t>(role.nFixed);
    }
    return lanes;
}();

// n / 100 for every n of 0 .. 10000 as (n * 5243) >> 19: the high half of a
// 16-bit product, shifted by 3.
constexpr bool HundredthsByProduct()
{
    for (uint32_t n = 0; n <= 10000; ++n)
        if (((n * 5243u) >> 16 >> 3) != n / 100)
            return false;
    return true;
}
static_assert(HundredthsByProduct());

}  // namespace
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define BRELLOX_WIDE_ROLE_RATINGS 1
namespace {

// The same sixteen ratings eight roles to a register on a processor with the
// wider registers. A pack of two registers of four-role halves gives the
// halves in the order first-low, second-low, first-high, second-high, so the
// reciprocals are laid out roles 0-3 and 8-11, then 4-7 and 12-15, and the
// packed shares come out in role order, weighed as the narrow steps weigh
// them: the same products, minimums, truncations and 16-bit sums lane by lane.
struct EveryRoleWideTargets {
    alignas(32) float afReciprocals[PLAYER_SKILL_COUNT][PLAYER_ROLE_COUNT];
};

const EveryRoleWideTargets kEveryRoleWideTargets = [] {
    EveryRoleWideTargets targets{};
    static constexpr int kRoleOfLane[PLAYER_ROLE_COUNT] = {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15};
    for (int i = 0; i < PLAYER_SKILL_COUNT; ++i)
        for (int nLane = 0; nLane < PLAYER_ROLE_COUNT; ++nLane)
            targets.afReciprocals[i][nLane] = kEveryRoleLanes.aSkills[i].afReciprocals[kRoleOfLane[nLane]];
    return targets;
}();

// The sixteen ratings as 16-bit lanes in role order.
[[gnu::target("avx2")]] inline __m256i EveryRoleRatingsWide(const uint16_t* pwSkills)
{
    const __m256 full = _mm256_set1_ps(100.0f);
    const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pwSkills));
    const __m256 skills = _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(words));
    alignas(32) float afSkills[PLAYER_SKILL_COUNT];
    _mm256_store_ps(afSkills, skills);
    __m256i sums = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kEveryRoleLanes.anFixed));
    for (int i = 0; i < PLAYER_SKILL_COUNT; ++i) {
        const __m256 a = _mm256_set1_ps(afSkills[i]);
        const float* pfReciprocals = kEveryRoleWideTargets.afReciprocals[i];
        const __m256i first = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_mul_ps(a, _mm256_load_ps(pfReciprocals)), full));
        const __m256i second =
            _mm256_cvttps_epi32(_mm256_min_ps(_mm256_mul_ps(a, _mm256_load_ps(pfReciprocals + 8)), full));
        const __m256i weights =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kEveryRoleLanes.aSkills[i].anWeights));
        sums = _mm256_add_epi16(sums, _mm256_mullo_epi16(_mm256_packs_epi32(first, second), weights));
    }
    return _mm256_srli_epi16(_mm256_mulhi_epu16(sums, _mm256_set1_epi16(5243)), 3);
}

[[gnu::target("avx2")]] void RateEveryRoleWide(const uint16_t* pwSkills, uint8_t* pbyRatings)
{
    const __m256i ratings = EveryRoleRatingsWide(pwSkills);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pbyRatings),
                     _mm_packus_epi16(_mm256_castsi256_si128(ratings), _mm256_extracti128_si256(ratings, 1)));
}

// Each role's position, its bit in a role mask and the role itself, by lane.
struct RoleMarkLanes {
    alignas(32) int16_t anPositions[PLAYER_ROLE_COUNT];
    alignas(32) int16_t anBits[PLAYER_ROLE_COUNT];
    alignas(32) int16_t anRoles[PLAYER_ROLE_COUNT];
};

const RoleMarkLanes kRoleMarkLanes = [] {
    RoleMarkLanes lanes{};
    for (int nRole = 0; nRole < PLAYER_ROLE_COUNT; ++nRole) {
        lanes.anPositions[nRole] = static_cast<int16_t>(CPersonDatabase::GetPositionOfRole(nRole));
        lanes.anBits[nRole] = static_cast<int16_t>(1u << nRole);
        lanes.anRoles[nRole] = static_cast<int16_t>(nRole);
    }
    return lanes;
}();

// The ratings with the marks added in the same registers, as
// CPersonDatabase::GetMarkedRoleRatings adds them one role at a time.
[[gnu::target("avx2")]] void MarkEveryRoleWide(const CPersonDatabase& person, const CPersonDatabase::RoleMarks& marks,
                                               bool bInjured, int16_t* pnScores)
{
    __m256i scores = EveryRoleRatingsWide(person.m_awAttributes);
    const __m256i ofPosition =
        _mm256_cmpeq_epi16(_mm256_load_si256(reinterpret_cast<const __m256i*>(kRoleMarkLanes.anPositions)),
                           _mm256_set1_epi16(person.m_byPosition));
    scores = _mm256_add_epi16(scores, _mm256_and_si256(ofPosition, _mm256_set1_epi16(marks.nPosition)));
    __m256i added = _mm256_set1_epi16(marks.nInjured);
    if (!bInjured) {
        const __m256i bits = _mm256_load_si256(reinterpret_cast<const __m256i*>(kRoleMarkLanes.anBits));
        const __m256i ofMask = _mm256_cmpeq_epi16(
            _mm256_and_si256(_mm256_set1_epi16(static_cast<int16_t>(person.m_wRoleMask)), bits), bits);
        const __m256i own =
            _mm256_cmpeq_epi16(_mm256_load_si256(reinterpret_cast<const __m256i*>(kRoleMarkLanes.anRoles)),
                               _mm256_set1_epi16(person.m_byRole));
        added = _mm256_add_epi16(_mm256_and_si256(ofMask, _mm256_set1_epi16(marks.nRole)),
                                 _mm256_and_si256(own, _mm256_set1_epi16(marks.nOwnRole)));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pnScores), _mm256_add_epi16(scores, added));
}

}  // namespace
#endif

void CPersonDatabase::GetRoleRatings(uint8_t abyRatings[PLAYER_ROLE_COUNT]) const
{
#if defined(BRELLOX_WIDE_ROLE_RATINGS)
    // Every squad is rated before each of its matches.
    static const bool s_bWide = __builtin_cpu_supports("avx2");
    if (s_bWide) {
        RateEveryRoleWide(m_awAttributes, abyRatings);
        return;
    }
#endif
#if defined(__SSE2__)
    alignas(16) float afSkills[PLAYER_SKILL_COUNT];
    const __m128i skills = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_awAttributes));
    _mm_store_ps(afSkills, _mm_cvtepi32_ps(_mm_unpacklo_epi16(skills, _mm_setzero_si128())));
    _mm_store_ps(afSkills + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(skills, _mm_setzero_si128())));
    const __m128 full = _mm_set1_ps(100.0f);
    __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(kEveryRoleLanes.anFixed));
    __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(kEveryRoleLanes.anFixed + 8));
    for (int i = 0; i < PLAYER_SKILL_COUNT; ++i) {
        const EveryRoleLanes::Skill& lanes = kEveryRoleLanes.aSkills[i];
        const __m128 a = _mm_set1_ps(afSkills[i]);
        const auto shares = [&](int nFirst) {
            return _mm_cvttps_epi32(_mm_min_ps(_mm_mul_ps(a, _mm_load_ps(lanes.afReciprocals + nFirst)), full));
        };
        const __m128i* pWeights = reinterpret_cast<const __m128i*>(lanes.anWeights);
        low = _mm_add_epi16(low, _mm_mullo_epi16(_mm_packs_epi32(shares(0), shares(4)), _mm_load_si128(pWeights)));
        high =
            _mm_add_epi16(high, _mm_mullo_epi16(_mm_packs_epi32(shares(8), shares(12)), _mm_load_si128(pWeights + 1)));
    }
    const __m128i hundredth = _mm_set1_epi16(5243);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(abyRatings),
                     _mm_packus_epi16(_mm_srli_epi16(_mm_mulhi_epu16(low, hundredth), 3),
                                      _mm_srli_epi16(_mm_mulhi_epu16(high, hundredth), 3)));
#else
    int16_t anRatings[PLAYER_ROLE_COUNT];
    GetRatingsForRoles((1u << PLAYER_ROLE_COUNT) - 1, anRatings);
    std::copy_n(anRatings, PLAYER_ROLE_COUNT, abyRatings);
#endif
}

void CPersonDatabase::GetMarkedRoleRatings(const RoleMarks& marks, bool bInjured,
                                           int16_t anScores[PLAYER_ROLE_COUNT]) const
{
#if defined(BRELLOX_WIDE_ROLE_RATINGS)
    static const bool s_bWide = __builtin_cpu_supports("avx2");
    if (s_bWide) {
        MarkEveryRoleWide(*this, marks, bInjured, anScores);
        return;
    }
#endif
    uint8_t abyRatings[PLAYER_ROLE_COUNT];
    GetRoleRatings(abyRatings);
    for (int nRole = 0; nRole < PLAYER_ROLE_COUNT; ++nRole) {
        int nScore = abyRatings[nRole];
        if (GetPositionOfRole(nRole) == m_byPosition)
            nScore += marks.nPosition;
        if (bInjured) {
            nScore += marks.nInjured;
        } else {
            if (m_wRoleMask & (1u << nRole))
                nScore += marks.nRole;
            if (nRole == m_byRole)
                nScore += marks.nOwnRole;
        }
        anScores[nRole] = static_cast<int16_t>(nScore);
    }
}
