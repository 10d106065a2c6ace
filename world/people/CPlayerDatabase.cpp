/*
 * Turns a player into fixed-size byte blocks and back, and keeps his career entries, match counts
 * and bans while the game runs. A full record goes through the person's block, the player's own
 * block, the career list and the match information list, in that order for both Load and Save,
 * while the short form carries just enough to name a retired player. Counts for competitions 0-3
 * live in the last career entry and the others in m_MatchInformation, and GetMatchInformation
 * chooses between them. The season totals, availability and percentages all read that last entry
 * through m_pCurrentCareer, so a change to m_Career that skips SyncCurrentCareerEntry leaves them
 * on a wrong or freed entry.
 */
#include "world/people/CPlayerDatabase.h"

#include "common/CBinaryFile.h"
#include "common/CRecordPool.h"
#include "common/FieldBlock.h"
#include "common/DebugLog.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/PersonOwners.h"
#include "world/people/NationalityTable.h"

#include <cassert>
#include <cstring>
#include <new>

namespace {

// One competition byte, twelve counters and one closing byte: 1 + 12 + 1 = 14. A change to
// MATCH_INFORMATION_FIELD_COUNT changes this and the 72 bytes of a career entry.
constexpr int kMatchInformationBytes = 14;
// The career entry's block of the friendlies.
constexpr int kCompetitionFriendly = 3;
// The sum of PlayerBlockFields: 44 for the transfer block, 52 for the contract, 24 for six double
// words, 6 for three words, 15 single bytes and 3 of padding make 144.
constexpr int kPlayerBlockBytes = 144;

// The records' field lists, each read or written alike.
template <class BLOCK, class INFO>
void MatchInformationFields(BLOCK& block, INFO& info)
{
    // The order of these calls is the file layout. As reader and writer share the list, a field
    // moved here still survives a save and load but no longer fits older files.
    block.Field(info.byCompetition);
    block.Bytes(info.abyFields, sizeof(info.abyFields));
    block.Field(info.byZero);
}

// Takes the whole entry from the stream before any field is set, so a short stream leaves info
// untouched.
bool ReadMatchInformation(CBinaryReader& reader, MATCHINFORMATION& info)
{
    uint8_t abyEntry[kMatchInformationBytes];
    if (!reader.ReadBytes(abyEntry, sizeof(abyEntry)))
        return false;
    CFieldBlockReader block(abyEntry, sizeof(abyEntry));
    MatchInformationFields(block, info);
    return true;
}

void WriteMatchInformation(CBinaryWriter& writer, const MATCHINFORMATION& info)
{
    uint8_t abyEntry[kMatchInformationBytes];
    {
        // The inner scope ends the block writer's life before the buffer is handed to the stream.
        CFieldBlockWriter block(abyEntry, sizeof(abyEntry));
        MatchInformationFields(block, info);
    }
    writer.WriteBytes(abyEntry, sizeof(abyEntry));
}

// 52 bytes: four double words, seven bonus amounts, the clause word and six single bytes. CONTRACT
// is deduced as const when saving, which lets the same list serve a const player.
template <class BLOCK, class CONTRACT>
void ContractFields(BLOCK& block, CONTRACT& contract)
{
    block.Field(contract.dwSigningOnFee);
    block.Field(contract.dwYearlyWage);
    block.Field(contract.dwStartDate);
    block.Field(contract.dwEndDate);
    for (auto& dw : contract.adwBonus)
        block.Field(dw);
    block.Field(contract.wClauses);
    block.Field(contract.byClauseLevelA);
    block.Field(contract.byClauseLevelB);
    block.Field(contract.byGoalsTarget);
    block.Field(contract.byBonusTarget);
    block.Field(contract.byAppearancesTarget);
    block.Field(contract.byLoyaltyPaid);
}

// The player's own block after the person's. The role copy on file is
// read past (it is set from the role) and the career count comes from or
// goes to the list after the block, so both are the caller's.
template <class BLOCK, class PLAYER, class BYTE>
void PlayerBlockFields(BLOCK& block, PLAYER& player, BYTE& byRoleCopy, BYTE& byCareerCount)
{
    // The file order differs from the member order in the class, which is arranged for cache
    // lines. Members can be moved there freely, but not the calls here.
    for (auto& dw : player.m_adwTransferBlock)
        block.Field(dw);
    ContractFields(block, player.m_Contract);
    block.Field(player.m_dwValue);
    block.Field(player.m_dwAskingPrice);
    block.Field(player.m_dwSeasonPoints);
    block.Field(player.m_dwSeasonPointsCounted);
    block.Field(player.m_dwCupTiedMask);
    block.Field(player.m_dwRuleCupTiedMask);
    block.Field(player.m_wLoanClubId);
    block.Field(player.m_wDaysListed);
    block.Field(player.m_wSeasonCleanSheets);
    block.Field(player.m_byPeriodGoals);
    block.Field(byRoleCopy);
    block.Field(player.m_byDomesticBanMatches);
    block.Field(player.m_byEuropeanBanMatches);
    block.Field(player.m_bySuspensionFlags);
    block.Field(player.m_byPeriodCleanSheets);
    block.Field(player.m_byContractClauses);
    block.Field(player.m_bySeasonCounter);
    block.Field(player.m_byRating);
    block.Field(player.m_byMatchByte);
    block.Field(player.m_bySquadNumber);
    block.Field(player.m_byTransferState);
    block.Field(byCareerCount);
    block.Field(player.m_abySpare[0]);
    block.Field(player.m_abySpare[1]);
    block.Pad(3);
}

// 4 bytes of head, 4 x 14 of match counts, then 1 + 3, 4 and 1 + 3 bytes: 4 + 56 + 4 + 4 + 4 = 72,
// which must equal kFileBytes. The two pads keep the value and the entry's end on multiples of
// four.
template <class BLOCK, class ENTRY>
void CareerEntryFields(BLOCK& block, ENTRY& entry)
{
    block.Field(entry.bySeason);
    block.Field(entry.byZero);
    block.Field(entry.wClubId);
    for (auto& info : entry.aMatchInformation)
        MatchInformationFields(block, info);
    block.Field(entry.byMatchesAvailable);
    block.Pad(3);
    block.Field(entry.dwValue);
    block.Field(entry.byRating);
    block.Pad(3);
}

}  // namespace

CPlayerDatabase::CPlayerDatabase(CBinaryReader& reader, CCountryDatabase* pCountry, CDivisionDatabase* pDivision,
                                 CClubDatabase* pClub, bool bShortForm)
{
    // The short form is never registered here, so m_byRegistered stays 0 and the destructor leaves
    // the identifier table alone.
    if (bShortForm) {
        m_bLoaded = LoadShort(reader);
        return;
    }
    m_bLoaded = Load(reader, pCountry, pDivision, pClub);
    if (!m_bLoaded)
        return;
    // Without a root the player still counts as loaded but is not registered. The mark is set only
    // together with the registration, so that the destructor undoes exactly what was done.
    if (m_pDatabaseHandler) {
        m_pDatabaseHandler->Identifiers().RegisterPlayer(this);
        m_byRegistered = 1;
    }
}

void* PLAYERCAREERENTRY::operator new(size_t nBytes) { return NewPooledRecord<PLAYERCAREERENTRY>(nBytes); }

void PLAYERCAREERENTRY::operator delete(void* pEntry, size_t nBytes)
{
    DeletePooledRecord<PLAYERCAREERENTRY>(pEntry, nBytes);
}

void* CPlayerDatabase::operator new(size_t nBytes) { return NewPooledRecord<CPlayerDatabase>(nBytes); }

// The person base has no virtual destructor, so a player must be deleted through a CPlayerDatabase
// pointer. Through a base pointer neither this operator nor the player's destructor would be
// chosen.
void CPlayerDatabase::operator delete(void* pPlayer, size_t nBytes)
{
    DeletePooledRecord<CPlayerDatabase>(pPlayer, nBytes);
}

CPlayerDatabase::~CPlayerDatabase()
{
    FreePlayerLists();
    // The root may already be gone when a player is destroyed, hence the second test.
    if (m_byRegistered && m_pDatabaseHandler)
        m_pDatabaseHandler->Identifiers().UnregisterPlayer(this);
}

void CPlayerDatabase::FreePlayerLists()
{
    // The list holds bare pointers, so the entries are deleted first and the nodes dropped after.
    // The sync that follows turns m_pCurrentCareer to null, as it would otherwise point at a freed
    // entry.
    for (PLAYERCAREERENTRY* pEntry : m_Career.Items<PLAYERCAREERENTRY>())
        delete pEntry;
    m_Career.RemoveAll();
    SyncCurrentCareerEntry();
    m_byCareerCount = 0;
    RemoveAllMatchInformation();
}

// Reads in the order Save writes. On false the player is only partly filled, but whatever reached
// the lists belongs to him and is freed by his destructor.
bool CPlayerDatabase::Load(CBinaryReader& reader, CCountryDatabase* pCountry, CDivisionDatabase* pDivision,
                           CClubDatabase* pClub)
{
    if (!CPersonDatabase::Load(reader, pCountry, pDivision, pClub))
        return false;

    uint8_t abyBlock[kPlayerBlockBytes];
    if (!reader.ReadBytes(abyBlock, sizeof(abyBlock))) {
        DebugLog(0, "[CPlayerDatabase::Load] Player %u is cut short", m_idPerson);
        return false;
    }
    uint8_t byCareerCount = 0;
    {
        CFieldBlockReader block(abyBlock, sizeof(abyBlock));
        uint8_t byRoleCopyOnFile = 0;
        PlayerBlockFields(block, *this, byRoleCopyOnFile, byCareerCount);
    }

    // A squad number out of range is quietly dropped to 0, while a rating above 100 below rejects
    // the whole record and fails the stream.
    if (m_bySquadNumber >= PLAYER_SQUAD_NUMBER_LIMIT)
        m_bySquadNumber = 0;
    m_byRoleCopy = m_byRole;
    if (m_byRating > 100) {
        DebugLog(0, "[CPlayerDatabase::Load] Player %u has an invalid rating %u", m_idPerson, m_byRating);
        reader.Fail();
        return false;
    }

    // Tests the count against what the stream still holds before any entry is allocated, so a
    // damaged count is caught early.
    if (!reader.CheckCount(byCareerCount, PLAYERCAREERENTRY::kFileBytes)) {
        DebugLog(0, "[CPlayerDatabase::Load] Player %u has more career entries than the file holds", m_idPerson);
        return false;
    }
    const bool bCareerRead = PLAYERCAREERENTRY::ReadList(reader, byCareerCount, m_Career);
    // Done before the result is tested, so that the current entry and the count agree with the
    // list even when reading stopped halfway. If 5 entries are announced and 3 can be read, the
    // count becomes 3.
    SyncCurrentCareerEntry();
    m_byCareerCount = static_cast<uint8_t>(m_Career.GetCount());
    if (!bCareerRead)
        return false;

    uint8_t byBlocks = 0;
    if (!reader.ReadU8(byBlocks) || !reader.CheckCount(byBlocks, kMatchInformationBytes)) {
        DebugLog(0, "[CPlayerDatabase::Load] Player %u has more match information than the file holds", m_idPerson);
        return false;
    }
    for (int i = 0; i < byBlocks; ++i) {
        MATCHINFORMATION info;
        if (!ReadMatchInformation(reader, info))
            return false;
        // The list takes over the copy, and RemoveAllMatchInformation deletes it.
        m_MatchInformation.AddTail(new MATCHINFORMATION(info));
    }
    return true;
}

bool CPlayerDatabase::Save(CBinaryWriter& writer) const
{
    CPersonDatabase::Save(writer);
    uint8_t abyBlock[kPlayerBlockBytes];
    {
        CFieldBlockWriter block(abyBlock, sizeof(abyBlock));
        // The count follows the list, which is what is written after it.
        const uint8_t byCareerCount = static_cast<uint8_t>(m_Career.GetCount());
        // The last two arguments share one template type. m_byRoleCopy is const inside a const
        // method, so the local count has to be const too or the call does not compile.
        PlayerBlockFields(block, *this, m_byRoleCopy, byCareerCount);
    }
    writer.WriteBytes(abyBlock, sizeof(abyBlock));
    for (const PLAYERCAREERENTRY* pEntry : m_Career.Items<PLAYERCAREERENTRY>())
        pEntry->Write(writer);
    writer.WriteU8(static_cast<uint8_t>(m_MatchInformation.GetCount()));
    for (const MATCHINFORMATION* pInfo : m_MatchInformation.Items<MATCHINFORMATION>())
        WriteMatchInformation(writer, *pInfo);
    // The single writes are not tested one by one; the writer's own failure state answers for them
    // here.
    return !writer.Failed();
}

bool CPlayerDatabase::LoadShort(CBinaryReader& reader)
{
    // Everything is read into locals and checked first, so a damaged record leaves the player's
    // fields at their defaults.
    uint32_t dwFirstNameOffset = 0, dwLastNameOffset = 0, dwPersonId = 0, dwFlags = 0;
    DATERECORD dateOfBirth;
    uint8_t byNationality = 0, byPosition = 0, byRole = 0;
    reader.ReadU32(dwFirstNameOffset);
    reader.ReadU32(dwLastNameOffset);
    ReadDate(reader, dateOfBirth);
    reader.ReadU32(dwPersonId);
    reader.ReadU32(dwFlags);
    reader.ReadU8(byNationality);
    reader.ReadU8(byPosition);
    reader.ReadU8(byRole);
    // Passes over the zero byte with which SaveShort fills the record up.
    reader.Skip(1);
    if (reader.Failed()) {
        DebugLog(0, "[CPlayerDatabase::LoadShort] The retired player is cut short");
        return false;
    }
    // Identifier 0 is refused as well as one above the limit. The position and role must be real
    // ones, as later code uses them to choose between cases and rows.
    if (dwPersonId == 0 || dwPersonId > PERSON_ID_LIMIT || byPosition >= PLAYER_POSITION_COUNT ||
        byRole >= PLAYER_ROLE_COUNT || byNationality > NATIONALITY_COUNT) {
        DebugLog(0, "[CPlayerDatabase::LoadShort] Retired player %u is damaged", dwPersonId);
        reader.Fail();
        return false;
    }
    m_idPerson = dwPersonId;
    m_dwFlags = dwFlags;
    m_DateOfBirth = dateOfBirth;
    m_byNationality = byNationality;
    m_byPosition = byPosition;
    m_byRole = byRole;
    m_byRoleCopy = byRole;
    SetNameOffsets(dwFirstNameOffset, dwLastNameOffset);
    return true;
}

// Must write the same fields in the same order as LoadShort reads them. Club, contract, value and
// career are not kept in this form.
bool CPlayerDatabase::SaveShort(CBinaryWriter& writer) const
{
    writer.WriteU32(m_dwFirstNameOffset);
    writer.WriteU32(m_dwLastNameOffset);
    WriteDate(writer, m_DateOfBirth);
    writer.WriteU32(m_idPerson);
    writer.WriteU32(m_dwFlags);
    writer.WriteU8(m_byNationality);
    writer.WriteU8(m_byPosition);
    writer.WriteU8(m_byRole);
    writer.WriteZeros(1);
    return !writer.Failed();
}

bool CPlayerDatabase::IsRetired() const
{
    // Retirement is read from the identifier table, not from the player's own flags. Without a
    // root or a table entry he counts as not retired.
    if (!m_pDatabaseHandler)
        return false;
    const LPITEMPLAYERINFORMATION pEntry = m_pDatabaseHandler->Identifiers().GetPlayerInformation(m_idPerson);
    return pEntry && (pEntry->dwFlags & PLAYERINFO_RETIRED);
}

void CPlayerDatabase::AddCareerEntry(CClubDatabase* pClub, bool bContinue)
{
    // The season is kept in one byte counted from 1999, so 2001 gives 2. The mask makes nSeason
    // comparable with the stored byte.
    const int nSeason = (GetClubSeasonYear(pClub) - 1999) & 0xFF;
    const ID_CLUB idClub = GetClubIdOf(pClub);
    if (bContinue && !m_Career.IsEmpty()) {
        const PLAYERCAREERENTRY* pLast = static_cast<PLAYERCAREERENTRY*>(m_Career.GetTail()->pData);
        if (pLast->wClubId == idClub && pLast->bySeason == nSeason) {
            // Back at the same club within the season: the earlier entry
            // becomes the current one again.
            if (m_Career.GetCount() >= 2)
                m_Career.Swap(m_Career.GetCount() - 2, m_Career.GetCount() - 1);
            SyncCurrentCareerEntry();
            return;
        }
    }
    PLAYERCAREERENTRY* pEntry = new PLAYERCAREERENTRY;
    pEntry->bySeason = static_cast<uint8_t>(nSeason);
    pEntry->wClubId = idClub;
    // Each block is labelled with its own index, since GetMatchInformation reaches competitions
    // 0-3 by index and does not look at the label.
    for (int i = 0; i < PLAYER_CAREER_COMPETITIONS; ++i)
        pEntry->aMatchInformation[i].byCompetition = static_cast<uint8_t>(i);
    // A snapshot of value and rating as the entry opens; later changes to the player do not reach
    // it from here.
    pEntry->dwValue = m_dwValue;
    pEntry->byRating = m_byRating;
    m_Career.AddTail(pEntry);
    SyncCurrentCareerEntry();
    ++m_byCareerCount;
}

// Null while the career is empty. The assertion is compiled out when NDEBUG is defined, and a
// forgotten sync then goes unnoticed and returns the old entry.
PLAYERCAREERENTRY* CPlayerDatabase::GetCurrentCareerEntry() const
{
    // Read from the match line, not through the list's tail node.
    assert(m_pCurrentCareer == (m_Career.GetTail() ? m_Career.GetTail()->pData : nullptr));
    return m_pCurrentCareer;
}

void CPlayerDatabase::SyncCurrentCareerEntry()
{
    const LPXLISTNODE pTail = m_Career.GetTail();
    m_pCurrentCareer = pTail ? static_cast<PLAYERCAREERENTRY*>(pTail->pData) : nullptr;
}

// May return null in both cases: for 0-3 when there is no career entry, for the others when
// nothing was counted yet. The pointer stays owned by the player, and one into the career entry
// follows the season's entry, not the player.
MATCHINFORMATION* CPlayerDatabase::GetMatchInformation(int nCompetition) const
{
    if (nCompetition >= 0 && nCompetition < PLAYER_CAREER_COMPETITIONS) {
        PLAYERCAREERENTRY* pEntry = GetCurrentCareerEntry();
        return pEntry ? &pEntry->aMatchInformation[nCompetition] : nullptr;
    }
    for (MATCHINFORMATION* pInfo : m_MatchInformation.Items<MATCHINFORMATION>()) {
        // Labels are one byte, so the number is cut to its low byte before comparing, as
        // GetOrAddMatchInformation does when it makes a block. Competition numbers must stay below
        // 256 to be told apart.
        if (pInfo->byCompetition == static_cast<uint8_t>(nCompetition))
            return pInfo;
    }
    return nullptr;
}

int CPlayerDatabase::GetMatchInformationField(int nCompetition, int nField) const
{
    if (nField < 0 || nField >= MATCH_INFORMATION_FIELD_COUNT) {
        DebugLog(0, "[CPlayerDatabase::GetMatchInformationField] Unknown field to get - %d!", nField);
        return 0;
    }
    const MATCHINFORMATION* pInfo = GetMatchInformation(nCompetition);
    return pInfo ? pInfo->abyFields[nField] : 0;
}

void CPlayerDatabase::IncrementMatchInformationField(int nCompetition, int nField, int nAmount)
{
    if (nField < 0 || nField >= MATCH_INFORMATION_FIELD_COUNT) {
        DebugLog(0, "[CPlayerDatabase::IncrementMatchInformationField] Unknown field to increment - %d!", nField);
        return;
    }
    // For competitions 0-3 without a career entry there is nowhere to count, and the amount is
    // dropped.
    if (MATCHINFORMATION* pInfo = GetOrAddMatchInformation(nCompetition))
        pInfo->abyFields[nField] = static_cast<uint8_t>(pInfo->abyFields[nField] + nAmount);
}

MATCHINFORMATION* CPlayerDatabase::GetOrAddMatchInformation(int nCompetition)
{
    MATCHINFORMATION* pInfo = GetMatchInformation(nCompetition);
    if (!pInfo) {
        if (nCompetition >= 0 && nCompetition < PLAYER_CAREER_COMPETITIONS)
            return nullptr;  // no career entry to count in
        pInfo = new MATCHINFORMATION;
        pInfo->byCompetition = static_cast<uint8_t>(nCompetition);
        m_MatchInformation.AddTail(pInfo);
    }
    return pInfo;
}

void CPlayerDatabase::RemoveAllMatchInformation()
{
    for (MATCHINFORMATION* pInfo : m_MatchInformation.Items<MATCHINFORMATION>())
        delete pInfo;
    m_MatchInformation.RemoveAll();
}

// An unknown field gives 0 without a log line, unlike the competitive total below. Friendlies are
// included: goals of 5, 2, 1 and 3 in competitions 0-3 come to 11.
int CPlayerDatabase::GetSeasonTotal(int nField) const
{
    const PLAYERCAREERENTRY* pEntry = GetCurrentCareerEntry();
    if (!pEntry || nField < 0 || nField >= MATCH_INFORMATION_FIELD_COUNT)
        return 0;
    int nTotal = 0;
    for (const MATCHINFORMATION& info : pEntry->aMatchInformation)
        nTotal += info.abyFields[nField];
    return nTotal;
}

int CPlayerDatabase::GetSeasonCompetitiveTotal(int nField) const
{
    // Asked for every bonus clause each month: one look at the season's
    // entry, whose friendlies come last.
    static_assert(kCompetitionFriendly == PLAYER_CAREER_COMPETITIONS - 1);
    if (nField < 0 || nField >= MATCH_INFORMATION_FIELD_COUNT) {
        DebugLog(0, "[CPlayerDatabase::GetSeasonCompetitiveTotal] Unknown field to get - %d!", nField);
        return 0;
    }
    const PLAYERCAREERENTRY* pEntry = GetCurrentCareerEntry();
    if (!pEntry)
        return 0;
    int nTotal = 0;
    // Stops before the friendlies: goals of 5, 2, 1 and 3 come to 8 here. The assertion above
    // breaks the build if the friendlies ever stop being the last block.
    for (int nCompetition = 0; nCompetition < kCompetitionFriendly; ++nCompetition)
        nTotal += pEntry->aMatchInformation[nCompetition].abyFields[nField];
    return nTotal;
}

int CPlayerDatabase::GetMatchesAvailable() const
{
    const PLAYERCAREERENTRY* pEntry = GetCurrentCareerEntry();
    return pEntry ? pEntry->byMatchesAvailable : 0;
}

void CPlayerDatabase::AddMatchAvailable()
{
    if (PLAYERCAREERENTRY* pEntry = GetCurrentCareerEntry())
        ++pEntry->byMatchesAvailable;
}

// A match he misses through a ban of that kind or an injury does not count as available, so the
// percentages below are not lowered by it. A domestic ban alone still lets a European match (kind
// 2) count.
void CPlayerDatabase::CountMatchAvailable(int nKind)
{
    if (!IsSuspended(nKind) && !IsInjured())
        AddMatchAvailable();
}

int CPlayerDatabase::GetStartPercentage() const
{
    const int nAvailable = GetMatchesAvailable();
    // Also avoids a division by zero. Before any match the rating stands in with a small figure:
    // 84 / 34 gives 2, and 33 / 34 gives 0.
    if (nAvailable == 0)
        return m_byRating / 34;
    // Multiplied before dividing, as whole numbers would otherwise lose the fraction: 7 starts of
    // 12 give 700 / 12 = 58. Starts in friendlies count too, and nothing here caps the result at
    // 100.
    return GetSeasonStarts() * 100 / nAvailable;
}

int CPlayerDatabase::GetPlayedPercentage() const
{
    const int nAvailable = GetMatchesAvailable();
    if (nAvailable == 0)
        return m_byRating / 34;
    return (GetSeasonStarts() + GetSeasonSubstituteAppearances()) * 100 / nAvailable;
}

void CPlayerDatabase::RecordAppearance(int nSheetSlot, int nCompetition, bool bCameOn)
{
    // Sheet slots 0-10 are the starting eleven. A substitute who stays on the bench is not counted
    // at all.
    if (nSheetSlot < 11)
        IncrementMatchInformationField(nCompetition, MATCH_INFORMATION_STARTS, 1);
    else if (bCameOn)
        IncrementMatchInformationField(nCompetition, MATCH_INFORMATION_SUBSTITUTE, 1);
}

bool CPlayerDatabase::IsSuspended(int nKind) const
{
    if (nKind < 0)
        return false;
    // Kinds 0 and 1 share the domestic ban, kind 2 has its own, and a negative or higher kind is
    // never banned.
    if (nKind <= 1)
        return (m_bySuspensionFlags & PLAYER_SUSPENDED_DOMESTIC) != 0;
    if (nKind == 2)
        return (m_bySuspensionFlags & PLAYER_SUSPENDED_EUROPEAN) != 0;
    return false;
}

// Takes one match off the ban that matches the kind. A ban whose flag is not raised is not counted
// down, even when its match count is above 0.
void CPlayerDatabase::ServeSuspension(int nKind)
{
    // With nothing left to serve, all flags are cleared whatever the kind, including any left
    // without matches behind them.
    if (m_byDomesticBanMatches == 0 && m_byEuropeanBanMatches == 0) {
        m_bySuspensionFlags = 0;
        return;
    }
    if ((nKind == 0 || nKind == 1) && (m_bySuspensionFlags & PLAYER_SUSPENDED_DOMESTIC)) {
        // The flag can stand with a count of 0 while a European ban still runs. The test keeps the
        // byte from wrapping to 255, and the flag is then lifted just below. With flags 0x34, 1
        // domestic and 2 European matches, a domestic match leaves 0x20 and the European 2.
        if (m_byDomesticBanMatches > 0)
            --m_byDomesticBanMatches;
        if (m_byDomesticBanMatches == 0)
            m_bySuspensionFlags &= static_cast<uint8_t>(~(PLAYER_SUSPENDED_DOMESTIC | PLAYER_SUSPENDED_DOMESTIC_MARK));
    } else if (nKind == 2 && (m_bySuspensionFlags & PLAYER_SUSPENDED_EUROPEAN)) {
        if (m_byEuropeanBanMatches > 0)
            --m_byEuropeanBanMatches;
        if (m_byEuropeanBanMatches == 0)
            m_bySuspensionFlags &= static_cast<uint8_t>(~PLAYER_SUSPENDED_EUROPEAN);
    }
}

// Walks back from the newest entry to the first club that is not his present one, passing several
// seasons at the same club. With entries for clubs 12, 7, 7 and present club 7 it gives 12; with
// no other club it gives 0.
ID_CLUB CPlayerDatabase::GetPreviousClubId() const
{
    for (LPXLISTNODE pNode = m_Career.GetTail(); pNode; pNode = pNode->pPrev) {
        const PLAYERCAREERENTRY* pEntry = static_cast<PLAYERCAREERENTRY*>(pNode->pData);
        if (pEntry->wClubId != m_wClubId)
            return pEntry->wClubId;
    }
    return 0;
}

bool PLAYERCAREERENTRY::Read(CBinaryReader& reader)
{
    uint8_t abyEntry[kFileBytes];
    if (!reader.ReadBytes(abyEntry, sizeof(abyEntry)))
        return false;
    CFieldBlockReader block(abyEntry, sizeof(abyEntry));
    CareerEntryFields(block, *this);
    return true;
}

void PLAYERCAREERENTRY::Write(CBinaryWriter& writer) const
{
    uint8_t abyEntry[kFileBytes];
    {
        CFieldBlockWriter block(abyEntry, sizeof(abyEntry));
        CareerEntryFields(block, *this);
    }
    writer.WriteBytes(abyEntry, sizeof(abyEntry));
}

// Adds to the list without clearing it and does not know whose list it is, so a player's caller
// must sync his current entry afterwards, as Load does even on failure.
bool PLAYERCAREERENTRY::ReadList(CBinaryReader& reader, int nCount, CXList& career)
{
    for (int i = 0; i < nCount; ++i) {
        // Read into a local first, so an entry that is cut short never takes a place from the
        // pool.
        PLAYERCAREERENTRY entry;
        if (!entry.Read(reader))
            return false;
        career.AddTail(new PLAYERCAREERENTRY(entry));
    }
    return true;
}
