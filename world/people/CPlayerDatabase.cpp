#include "world/people/CPlayerDatabase.h"

#include "common/CBinaryFile.h"
#include "common/CRecordPool.h"
#include "common/FieldBlock.h"
#include "common/DebugLog.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/PersonOwners.h"
#include "world/people/NationalityTable.h"

#include <cstring>
#include <new>

namespace {

constexpr int kMatchInformationBytes = 14;
// The career entry's block of the friendlies.
constexpr int kCompetitionFriendly = 3;
constexpr int kPlayerBlockBytes = 144;

void ReadMatchInformation(CFieldBlockReader& block, MATCHINFORMATION& info)
{
    info.byCompetition = block.U8();
    block.Bytes(info.abyFields, sizeof(info.abyFields));
    info.byZero = block.U8();
}

void WriteMatchInformation(CFieldBlockWriter& block, const MATCHINFORMATION& info)
{
    block.U8(info.byCompetition);
    block.Bytes(info.abyFields, sizeof(info.abyFields));
    block.U8(info.byZero);
}

bool ReadMatchInformation(CBinaryReader& reader, MATCHINFORMATION& info)
{
    uint8_t abyEntry[kMatchInformationBytes];
    if (!reader.ReadBytes(abyEntry, sizeof(abyEntry)))
        return false;
    CFieldBlockReader block(abyEntry, sizeof(abyEntry));
    ReadMatchInformation(block, info);
    return true;
}

void WriteMatchInformation(CBinaryWriter& writer, const MATCHINFORMATION& info)
{
    uint8_t abyEntry[kMatchInformationBytes];
    {
        CFieldBlockWriter block(abyEntry, sizeof(abyEntry));
        WriteMatchInformation(block, info);
    }
    writer.WriteBytes(abyEntry, sizeof(abyEntry));
}

void ReadContract(CFieldBlockReader& block, PLAYERCONTRACT& contract)
{
    contract.dwSigningOnFee = block.U32();
    contract.dwYearlyWage = block.U32();
    contract.dwStartDate = block.U32();
    contract.dwEndDate = block.U32();
    for (uint32_t& dw : contract.adwBonus)
        dw = block.U32();
    contract.wClauses = block.U16();
    contract.byClauseLevelA = block.U8();
    contract.byClauseLevelB = block.U8();
    contract.byGoalsTarget = block.U8();
    contract.byBonusTarget = block.U8();
    contract.byAppearancesTarget = block.U8();
    contract.byLoyaltyPaid = block.U8();
}

void WriteContract(CFieldBlockWriter& block, const PLAYERCONTRACT& contract)
{
    block.U32(contract.dwSigningOnFee);
    block.U32(contract.dwYearlyWage);
    block.U32(contract.dwStartDate);
    block.U32(contract.dwEndDate);
    for (uint32_t dw : contract.adwBonus)
        block.U32(dw);
    block.U16(contract.wClauses);
    block.U8(contract.byClauseLevelA);
    block.U8(contract.byClauseLevelB);
    block.U8(contract.byGoalsTarget);
    block.U8(contract.byBonusTarget);
    block.U8(contract.byAppearancesTarget);
    block.U8(contract.byLoyaltyPaid);
}

}  // namespace

CPlayerDatabase::CPlayerDatabase(CBinaryReader& reader, CCountryDatabase* pCountry, CDivisionDatabase* pDivision,
                                 CClubDatabase* pClub, bool bShortForm)
{
    if (bShortForm) {
        m_bLoaded = LoadShort(reader);
        return;
    }
    m_bLoaded = Load(reader, pCountry, pDivision, pClub);
    if (!m_bLoaded)
        return;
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

void CPlayerDatabase::operator delete(void* pPlayer, size_t nBytes)
{
    DeletePooledRecord<CPlayerDatabase>(pPlayer, nBytes);
}

CPlayerDatabase::~CPlayerDatabase()
{
    FreePlayerLists();
    if (m_byRegistered && m_pDatabaseHandler)
        m_pDatabaseHandler->Identifiers().UnregisterPlayer(this);
}

void CPlayerDatabase::FreePlayerLists()
{
    for (PLAYERCAREERENTRY* pEntry : m_Career.Items<PLAYERCAREERENTRY>())
        delete pEntry;
    m_Career.RemoveAll();
    m_byCareerCount = 0;
    RemoveAllMatchInformation();
}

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
        for (uint32_t& dw : m_adwTransferBlock)
            dw = block.U32();
        ReadContract(block, m_Contract);
        m_dwValue = block.U32();
        m_dwAskingPrice = block.U32();
        m_dwSeasonPoints = block.U32();
        m_dwSeasonPointsCounted = block.U32();
        m_dwCupTiedMask = block.U32();
        m_dwRuleCupTiedMask = block.U32();
        m_wLoanClubId = block.U16();
        m_wDaysListed = block.U16();
        m_wSeasonCleanSheets = block.U16();
        m_byPeriodGoals = block.U8();
        block.Skip(1);  // the role copy, which is set from the role
        m_byDomesticBanMatches = block.U8();
        m_byEuropeanBanMatches = block.U8();
        m_bySuspensionFlags = block.U8();
        m_byPeriodCleanSheets = block.U8();
        m_byContractClauses = block.U8();
        m_bySeasonCounter = block.U8();
        m_byRating = block.U8();
        m_byMatchByte = block.U8();
        m_bySquadNumber = block.U8();
        m_byTransferState = block.U8();
        byCareerCount = block.U8();
        m_abySpare[0] = block.U8();
        m_abySpare[1] = block.U8();
        block.Skip(3);
    }

    if (m_bySquadNumber >= PLAYER_SQUAD_NUMBER_LIMIT)
        m_bySquadNumber = 0;
    m_byRoleCopy = m_byRole;
    if (m_byRating > 100) {
        DebugLog(0, "[CPlayerDatabase::Load] Player %u has an invalid rating %u", m_idPerson, m_byRating);
        reader.Fail();
        return false;
    }

    if (!reader.CheckCount(byCareerCount, PLAYERCAREERENTRY::kFileBytes)) {
        DebugLog(0, "[CPlayerDatabase::Load] Player %u has more career entries than the file holds", m_idPerson);
        return false;
    }
    const bool bCareerRead = PLAYERCAREERENTRY::ReadList(reader, byCareerCount, m_Career);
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
        for (uint32_t dw : m_adwTransferBlock)
            block.U32(dw);
        WriteContract(block, m_Contract);
        block.U32(m_dwValue);
        block.U32(m_dwAskingPrice);
        block.U32(m_dwSeasonPoints);
        block.U32(m_dwSeasonPointsCounted);
        block.U32(m_dwCupTiedMask);
        block.U32(m_dwRuleCupTiedMask);
        block.U16(m_wLoanClubId);
        block.U16(m_wDaysListed);
        block.U16(m_wSeasonCleanSheets);
        block.U8(m_byPeriodGoals);
        block.U8(m_byRoleCopy);
        block.U8(m_byDomesticBanMatches);
        block.U8(m_byEuropeanBanMatches);
        block.U8(m_bySuspensionFlags);
        block.U8(m_byPeriodCleanSheets);
        block.U8(m_byContractClauses);
        block.U8(m_bySeasonCounter);
        block.U8(m_byRating);
        block.U8(m_byMatchByte);
        block.U8(m_bySquadNumber);
        block.U8(m_byTransferState);
        // The count follows the list, which is what is written after it.
        block.U8(static_cast<uint8_t>(m_Career.GetCount()));
        block.U8(m_abySpare[0]);
        block.U8(m_abySpare[1]);
        block.Zeros(3);
    }
    writer.WriteBytes(abyBlock, sizeof(abyBlock));
    for (const PLAYERCAREERENTRY* pEntry : m_Career.Items<PLAYERCAREERENTRY>())
        pEntry->Write(writer);
    writer.WriteU8(static_cast<uint8_t>(m_MatchInformation.GetCount()));
    for (const MATCHINFORMATION* pInfo : m_MatchInformation.Items<MATCHINFORMATION>())
        WriteMatchInformation(writer, *pInfo);
    return !writer.Failed();
}

bool CPlayerDatabase::LoadShort(CBinaryReader& reader)
{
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
    reader.Skip(1);
    if (reader.Failed()) {
        DebugLog(0, "[CPlayerDatabase::LoadShort] The retired player is cut short");
        return false;
    }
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
    if (!m_pDatabaseHandler)
        return false;
    const LPITEMPLAYERINFORMATION pEntry = m_pDatabaseHandler->Identifiers().GetPlayerInformation(m_idPerson);
    return pEntry && (pEntry->dwFlags & PLAYERINFO_RETIRED);
}

void CPlayerDatabase::AddCareerEntry(CClubDatabase* pClub, bool bContinue)
{
    const int nSeason = (GetClubSeasonYear(pClub) - 1999) & 0xFF;
    const ID_CLUB idClub = GetClubIdOf(pClub);
    if (bContinue && !m_Career.IsEmpty()) {
        const PLAYERCAREERENTRY* pLast = static_cast<PLAYERCAREERENTRY*>(m_Career.GetTail()->pData);
        if (pLast->wClubId == idClub && pLast->bySeason == nSeason) {
            // Back at the same club within the season: the earlier entry
            // becomes the current one again.
            if (m_Career.GetCount() >= 2)
                m_Career.Swap(m_Career.GetCount() - 2, m_Career.GetCount() - 1);
            return;
        }
    }
    PLAYERCAREERENTRY* pEntry = new PLAYERCAREERENTRY;
    pEntry->bySeason = static_cast<uint8_t>(nSeason);
    pEntry->wClubId = idClub;
    for (int i = 0; i < PLAYER_CAREER_COMPETITIONS; ++i)
        pEntry->aMatchInformation[i].byCompetition = static_cast<uint8_t>(i);
    pEntry->dwValue = m_dwValue;
    pEntry->byRating = m_byRating;
    m_Career.AddTail(pEntry);
    ++m_byCareerCount;
}

PLAYERCAREERENTRY* CPlayerDatabase::GetCurrentCareerEntry() const
{
    // The tail alone, not the count: it lies in the match line.
    const LPXLISTNODE pTail = m_Career.GetTail();
    return pTail ? static_cast<PLAYERCAREERENTRY*>(pTail->pData) : nullptr;
}

MATCHINFORMATION* CPlayerDatabase::GetMatchInformation(int nCompetition) const
{
    if (nCompetition >= 0 && nCompetition < PLAYER_CAREER_COMPETITIONS) {
        PLAYERCAREERENTRY* pEntry = GetCurrentCareerEntry();
        return pEntry ? &pEntry->aMatchInformation[nCompetition] : nullptr;
    }
    for (MATCHINFORMATION* pInfo : m_MatchInformation.Items<MATCHINFORMATION>()) {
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

void CPlayerDatabase::CountMatchAvailable(int nKind)
{
    if (!IsSuspended(nKind) && !IsInjured())
        AddMatchAvailable();
}

int CPlayerDatabase::GetStartPercentage() const
{
    const int nAvailable = GetMatchesAvailable();
    if (nAvailable == 0)
        return m_byRating / 34;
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
    if (nSheetSlot < 11)
        IncrementMatchInformationField(nCompetition, MATCH_INFORMATION_STARTS, 1);
    else if (bCameOn)
        IncrementMatchInformationField(nCompetition, MATCH_INFORMATION_SUBSTITUTE, 1);
}

bool CPlayerDatabase::IsSuspended(int nKind) const
{
    if (nKind < 0)
        return false;
    if (nKind <= 1)
        return (m_bySuspensionFlags & PLAYER_SUSPENDED_DOMESTIC) != 0;
    if (nKind == 2)
        return (m_bySuspensionFlags & PLAYER_SUSPENDED_EUROPEAN) != 0;
    return false;
}

void CPlayerDatabase::ServeSuspension(int nKind)
{
    if (m_byDomesticBanMatches == 0 && m_byEuropeanBanMatches == 0) {
        m_bySuspensionFlags = 0;
        return;
    }
    if ((nKind == 0 || nKind == 1) && (m_bySuspensionFlags & PLAYER_SUSPENDED_DOMESTIC)) {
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
    bySeason = block.U8();
    byZero = block.U8();
    wClubId = block.U16();
    for (MATCHINFORMATION& info : aMatchInformation)
        ReadMatchInformation(block, info);
    byMatchesAvailable = block.U8();
    block.Skip(3);
    dwValue = block.U32();
    byRating = block.U8();
    block.Skip(3);
    return true;
}

void PLAYERCAREERENTRY::Write(CBinaryWriter& writer) const
{
    uint8_t abyEntry[kFileBytes];
    {
        CFieldBlockWriter block(abyEntry, sizeof(abyEntry));
        block.U8(bySeason);
        block.U8(byZero);
        block.U16(wClubId);
        for (const MATCHINFORMATION& info : aMatchInformation)
            WriteMatchInformation(block, info);
        block.U8(byMatchesAvailable);
        block.Zeros(3);
        block.U32(dwValue);
        block.U8(byRating);
        block.Zeros(3);
    }
    writer.WriteBytes(abyEntry, sizeof(abyEntry));
}

bool PLAYERCAREERENTRY::ReadList(CBinaryReader& reader, int nCount, CXList& career)
{
    for (int i = 0; i < nCount; ++i) {
        PLAYERCAREERENTRY entry;
        if (!entry.Read(reader))
            return false;
        career.AddTail(new PLAYERCAREERENTRY(entry));
    }
    return true;
}
