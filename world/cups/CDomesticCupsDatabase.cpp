/*
 * Runs one country's cups on top of the slots of CCupSet, adding two club lists per kind that use
 * the same slot function. Definitions are set first; InstallCups then builds the running cups from
 * them and files their draw and match days as events of the country. During the season clubs
 * gather in the pending and listed lists, which the membership questions read together with the
 * ties. Save and Load carry cup and lists as one record, so the order of writing and reading must
 * stay the same in both.
 */
#include "world/cups/CDomesticCupsDatabase.h"

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CEventsDatabase.h"

CDomesticCupsDatabase::CDomesticCupsDatabase(CCountryDatabase* pCountry)
    : CCupSet(GetDomesticCupListIndex), m_pCountry(pCountry)
{
}

// The entries belong to the lists and are freed here; the cups themselves go afterwards in the
// base destructor.
CDomesticCupsDatabase::~CDomesticCupsDatabase()
{
    for (CXList& list : m_lstPending)
        FreeCupEntries(list);
    for (CXList& list : m_lstListed)
        FreeCupEntries(list);
}

// Only the pointer changes: a cup already running keeps its state until InstallCup is called,
// though GetRound answers from the new definition at once. The definition is not owned and is not
// freed here.
void CDomesticCupsDatabase::SetDefinition(int nKind, const ITEMCUPSTRUCTUREINFORMATION* pDefinition)
{
    if (nKind >= 0 && nKind < KIND_COUNT)
        m_pDefinitions[nKind] = pDefinition;
}

void CDomesticCupsDatabase::ClearDefinitions()
{
    for (const ITEMCUPSTRUCTUREINFORMATION*& pDefinition : m_pDefinitions)
        pDefinition = nullptr;
}

const ITEMCUPENTRYRULE* CDomesticCupsDatabase::GetCupStructure(int nKind) const
{
    const ITEMCUPSTRUCTUREINFORMATION* pDefinition = GetDefinition(nKind);
    return pDefinition ? pDefinition->pEntryRules : nullptr;
}

bool CDomesticCupsDatabase::GetRoundDate(const ITEMCUPROUNDINFORMATION* pRound, bool bSecondLeg, CDate& date,
                                         int nKind) const
{
    // Emptied first, so that a false answer does not leave the caller's old date in place.
    date = CDate();
    if (!pRound || !m_pCountry)
        return false;
    date = GetDomesticCupRoundDate(*pRound, bSecondLeg, nKind, m_pCountry->GetSeasonYear(),
                                   m_pCountry->GetSeasonStartDate());
    // A date value of 0 stands for no date, so a round that gets none answers false.
    return date.GetValue() != 0;
}

bool CDomesticCupsDatabase::InstallCup(int nKind)
{
    return InstallCupFor(nKind, m_pCountry ? m_pCountry->GetID() : 0, true);
}

void CDomesticCupsDatabase::InstallCups()
{
    static constexpr int kInstallOrder[] = {CUP_KIND_0, CUP_KIND_1, CUP_KIND_5, CUP_KIND_SUPER};
    for (int nKind : kInstallOrder) {
        if (!InstallCup(nKind))
            continue;
        // The entry rule asks for round 1 while GetRound takes index 0; both mean the first round.
        const ITEMCUPENTRYRULE* pRule = GetDefinitionEntryRule(GetDefinition(nKind), 1);
        CDate drawDate;
        if (m_pCountry && pRule && GetRoundDate(GetRound(nKind, 0), false, drawDate, nKind)) {
            // The draw comes byDrawDays before the first leg: with a match on the 20th and 5 draw
            // days, the event falls on the 15th.
            drawDate.AddDays(-pRule->byDrawDays);
            m_pCountry->AddEvent(EVENT_CUP_ROUND, drawDate, GetCupDrawEventKey(nKind));
        }
    }
    // A second pass, so the draw events of all kinds are added before the first match day, and in
    // another order of kinds than the installation.
    static constexpr int kEventOrder[] = {CUP_KIND_0, CUP_KIND_1, CUP_KIND_SUPER, CUP_KIND_5};
    for (int nKind : kEventOrder) {
        const ITEMCUPSTRUCTUREINFORMATION* pDefinition = GetDefinition(nKind);
        if (!GetCup(nKind) || !pDefinition || !m_pCountry)
            continue;
        // The first lambda finds the date of a leg, the second files the event for it; the event
        // key carries round, kind and leg.
        ForEachCupMatchDay(
            *pDefinition,
            [this, nKind](const ITEMCUPROUNDINFORMATION* pRound, bool bSecondLeg, CDate& date) {
                return GetRoundDate(pRound, bSecondLeg, date, nKind);
            },
            [this, nKind](int nRound, bool bSecondLeg, const CDate& date) {
                m_pCountry->AddEvent(EVENT_CUP_MATCH_DATE, date, GetCupRoundEventKey(nRound, nKind, bSecondLeg, false));
            });
    }
    if (m_pCountry)
        m_pCountry->SortCupFixtures();
}

// These slots differ from those of the lists, which hold kind 1 before kind 0: kind 0 has status
// slot 0 but list slot 1. The two must not be exchanged.
int CDomesticCupsDatabase::GetCupStatusSlot(int nKind)
{
    switch (nKind) {
    case CUP_KIND_0:
        return 0;
    case CUP_KIND_1:
        return 1;
    case CUP_KIND_SUPER:
        return 2;
    case CUP_KIND_5:
        return 3;
    default:
        return 4;
    }
}

CXList* CDomesticCupsDatabase::PendingList(int nKind)
{
    const int nIndex = GetDomesticCupListIndex(nKind);
    return nIndex < 0 ? nullptr : &m_lstPending[nIndex];
}

CXList* CDomesticCupsDatabase::ListedList(int nKind)
{
    const int nIndex = GetDomesticCupListIndex(nKind);
    return nIndex < 0 ? nullptr : &m_lstListed[nIndex];
}

const CXList* CDomesticCupsDatabase::GetPendingList(int nKind) const
{
    const int nIndex = GetDomesticCupListIndex(nKind);
    return nIndex < 0 ? nullptr : &m_lstPending[nIndex];
}

const CXList* CDomesticCupsDatabase::GetListedList(int nKind) const
{
    const int nIndex = GetDomesticCupListIndex(nKind);
    return nIndex < 0 ? nullptr : &m_lstListed[nIndex];
}

bool CDomesticCupsDatabase::AddPending(int nKind, uint32_t dwClub, int nRound, int /*nReason*/)
{
    CXList* pList = PendingList(nKind);
    if (!pList)
        return false;
    AppendCupEntry(*pList, dwClub, nRound);
    return true;
}

bool CDomesticCupsDatabase::AddListed(int nKind, uint32_t dwClub, int nRound)
{
    CXList* pList = ListedList(nKind);
    if (!pList)
        return false;
    AppendCupEntry(*pList, dwClub, nRound);
    return true;
}

bool CDomesticCupsDatabase::IsClubInCup(int nKind, uint32_t dwClub) const
{
    const CXList* pPending = GetPendingList(nKind);
    if (!pPending)
        return false;
    // Waiting clubs count before the ties are looked at, so a club is found even when the cup has
    // no draw yet.
    if (IsClubInEntries(*pPending, dwClub))
        return true;
    const CUP* pCup = GetCup(nKind);
    // Club 0 is turned away here, since a tie side holding 0 would otherwise pass for a match.
    if (!pCup || pCup->wClubsDrawn < 2 || dwClub == 0)
        return false;
    for (int i = 0; i < pCup->GetTiesInUse(); ++i) {
        const CUPTIE* pTie = pCup->GetTie(i);
        if (pTie->wHomeClub == dwClub || pTie->wAwayClub == dwClub)
            return true;
    }
    return false;
}

bool CDomesticCupsDatabase::IsClubListed(int nKind, uint32_t dwClub) const
{
    const CXList* pListed = GetListedList(nKind);
    return pListed && IsClubInEntries(*pListed, dwClub);
}

// Pending clubs and running cups are left as they are.
void CDomesticCupsDatabase::ClearListed()
{
    for (CXList& list : m_lstListed)
        FreeCupEntries(list);
}

bool CDomesticCupsDatabase::Save(CBinaryWriter& writer, int nKind) const
{
    const CUP* pCup = GetCup(nKind);
    if (!SaveCupRecord(writer, nKind, pCup, GetPendingList(nKind), "CDomesticCupsDatabase"))
        return false;
    if (!pCup)
        return true;
    // Not null here: a running cup was found, and cups and lists share the same slot function.
    const CXList* pListed = GetListedList(nKind);
    // The count is stored in 16 bits, so 65535 clubs still fit and 65536 are refused rather than
    // written with a wrapped count.
    if (pListed->GetCount() > 0xFFFF) {
        DebugLog(0, "[CDomesticCupsDatabase::Save] Cup kind %d lists %d clubs, more than its record can hold", nKind,
                 pListed->GetCount());
        return false;
    }
    writer.WriteU16(static_cast<uint16_t>(pListed->GetCount()));
    for (const CUPENTRY* pEntry : pListed->Items<CUPENTRY>())
        SaveCupEntry(writer, *pEntry);
    return !writer.Failed();
}

bool CDomesticCupsDatabase::Load(CBinaryReader& reader, int nKind)
{
    CXList* pPending = PendingList(nKind);
    CXList* pListed = ListedList(nKind);
    if (!pPending) {
        DebugLog(0, "[CDomesticCupsDatabase::Load] Cup kind %d does not exist", nKind);
        return false;
    }
    // The kind is emptied before reading, so nothing of the earlier state mixes with the record,
    // and a record without a cup leaves the kind with none.
    FreeCupEntries(*pPending);
    FreeCupEntries(*pListed);
    SetCup(nKind, nullptr);

    CUP* pCup = nullptr;
    if (!LoadCupRecord(reader, nKind, GetDefinition(nKind), m_pCountry ? m_pCountry->GetID() : 0, pPending,
                       "CDomesticCupsDatabase", pCup))
        return false;
    if (!pCup)
        return true;
    // From here the set owns the cup, so the failure paths below free it with SetCup and a null
    // pointer.
    SetCup(nKind, pCup);

    uint16_t wListed = 0;
    reader.ReadU16(wListed);
    // The count is checked against what the file can still hold before the loop relies on it. The
    // listed clubs are still empty at this point, so only the pending ones and the cup are undone.
    if (!reader.CheckCount(wListed, CUP_ENTRY_FILE_SIZE)) {
        DebugLog(0, "[CDomesticCupsDatabase::Load] Cup kind %d lists more clubs than the file holds", nKind);
        FreeCupEntries(*pPending);
        SetCup(nKind, nullptr);
        return false;
    }
    for (int i = 0; i < wListed; ++i) {
        CUPENTRY entry;
        if (!LoadCupEntry(reader, entry))
            break;
        AppendCupEntry(*pListed, entry.dwClub, entry.byRound);
    }
    // A break in the loop ends up here as well; both lists and the cup are dropped together, so
    // that no half-read kind remains.
    if (reader.Failed()) {
        DebugLog(0, "[CDomesticCupsDatabase::Load] The listed clubs of cup kind %d are cut short", nKind);
        FreeCupEntries(*pPending);
        FreeCupEntries(*pListed);
        SetCup(nKind, nullptr);
        return false;
    }
    // The ties' fixtures are looked up by match number in the country's list, so that list must be
    // filled before Load runs. Without a country each lookup gives null.
    CCountryDatabase* pCountry = m_pCountry;
    LinkCupFixtures(
        pCup, [pCountry](uint32_t dwMatch) { return pCountry ? pCountry->FindCupFixture(dwMatch) : nullptr; },
        "CDomesticCupsDatabase");
    return true;
}
