/*
 * Keeps the European cups of a game: their definitions, running records, waiting clubs and
 * mini-league groups, and the saved form of all but the definitions. InstallDefinitions has to run
 * before InstallCups and Load, which look each kind up in the table it fills. InstallCups creates
 * the cups and hands their draw and match days to the countries as events. Save writes one kind at
 * a time and Load reads the same layout back, rebuilding the groups and finding fixtures by match
 * identifier, so the root's cup fixtures must be in place before Load.
 */
#include "world/cups/CEuropeanCupDatabase.h"

#include <cstring>

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/root/CEventsDatabase.h"
#include "platform/Files.h"

namespace {

// A group row's table figures, as both the save and the appended group
// tables hold them, read or written alike.
template <class STREAM, class ROW>
void GroupRowFields(STREAM& stream, ROW& row)
{
    // The order of these calls is the file layout: seven bytes, one byte of padding and two 32-bit
    // values make the 16 bytes of GROUP_ROW_FILE_SIZE. A change here changes both files and needs
    // that constant changed with it.
    stream.Field(row.byWon);
    stream.Field(row.byDrawn);
    stream.Field(row.byLost);
    stream.Field(row.byGoalsFor);
    stream.Field(row.byGoalsAgainst);
    stream.Field(row.byPosition);
    stream.Field(row.byOpponents);
    stream.Pad(1);
    stream.Field(row.dwClub);
    stream.Field(row.dwDayField);
}

}  // namespace

MINILEAGUEGROUP::MINILEAGUEGROUP(int nRows)
{
    // The size is kept in a byte, so it is held to 1..255 before the cast; a request for 300 rows
    // gives 255.
    if (nRows < 1)
        nRows = 1;
    if (nRows > 255)
        nRows = 255;
    bySize = static_cast<uint8_t>(nRows);
    pRows = new MINILEAGUEROW[bySize];
    for (int i = 0; i < bySize; ++i) {
        pRows[i].byPosition = static_cast<uint8_t>(i + 1);
        pRows[i].byOpponents = static_cast<uint8_t>(bySize - 1);
        // The trailing parentheses zero the slots, and DrawGroups takes 0 to mean a free slot. A
        // group of one row still gets one slot, so the array is not empty.
        pRows[i].pHomeMatches = new uint32_t[bySize > 1 ? bySize - 1 : 1]();
    }
}

MINILEAGUEGROUP::~MINILEAGUEGROUP()
{
    for (int i = 0; i < bySize; ++i) {
        // The list only points at fixtures, so they are unlinked here and not deleted.
        pRows[i].lstFixtures.RemoveAll();
        delete[] pRows[i].pHomeMatches;
    }
    delete[] pRows;
}

// The base class is given GetCupIndex as its map from kind to cup slot, so the running cups and
// m_lstPending share one slot order.
CEuropeanCupDatabase::CEuropeanCupDatabase(CDatabaseHandler* pHandler)
    : CCupSet(GetCupIndex), m_pDatabaseHandler(pHandler)
{
    ResetEarliestCupDate();
}

CEuropeanCupDatabase::~CEuropeanCupDatabase()
{
    RemoveAll();
}

void CEuropeanCupDatabase::InstallDefinitions()
{
    // Cleared first, so a kind missing from the table ends up without a definition, and
    // InstallCups then passes over it.
    for (const ITEMCUPSTRUCTUREINFORMATION*& pDefinition : m_pDefinitions)
        pDefinition = nullptr;
    // The table ends at the row without an owner name.
    for (const ITEMCUPSTRUCTUREINFORMATION* pRow = GetCupStructureTable(); pRow && pRow->pszOwnerName; ++pRow) {
        if (std::strcmp(pRow->pszOwnerName, CUP_OWNER_EUROPEAN) != 0)
            continue;
        switch (pRow->byKind) {
        case CUP_KIND_0:
        case CUP_KIND_1:
        case CUP_KIND_SUPER:
            // This array is indexed by the kind itself, unlike the waiting lists, which go through
            // GetCupIndex. If two rows name the same kind, the later one stands.
            m_pDefinitions[pRow->byKind] = pRow;
            break;
        case 2:
        case 4:
            DebugLog(1, "EUROPEAN CUPS CALLED WHEN THEY DON'T EXIST");
            break;
        default:
            DebugLog(1, "[CCountryDatabase::InstallDomesticCups] Unknown Cup Type!");
            break;
        }
    }
}

int CEuropeanCupDatabase::GetCupIndex(int nKind)
{
    // The domestic cups' slot order, without their kind 5.
    return nKind == CUP_KIND_5 ? -1 : GetDomesticCupListIndex(nKind);
}

const ITEMCUPENTRYRULE* CEuropeanCupDatabase::GetCupStructure(const CUP* pCup) const
{
    const ITEMCUPSTRUCTUREINFORMATION* pDefinition = pCup ? GetDefinition(pCup->byKind) : nullptr;
    return pDefinition ? pDefinition->pEntryRules : nullptr;
}

bool CEuropeanCupDatabase::GetRoundDate(const ITEMCUPROUNDINFORMATION* pRound, bool bSecondLeg, CDate& date) const
{
    // Emptied first, so a false answer leaves no old date behind. A round whose computed date is
    // zero counts as having no date, and callers skip it.
    date = CDate();
    if (!pRound)
        return false;
    date = GetEuropeanCupRoundDate(*pRound, bSecondLeg, m_SeasonDate);
    return date.GetValue() != 0;
}

bool CEuropeanCupDatabase::InstallCup(int nKind)
{
    // European cups never keep an extra table.
    return InstallCupFor(nKind, 0, false);
}

void CEuropeanCupDatabase::InstallCups()
{
    static constexpr int kKinds[] = {CUP_KIND_0, CUP_KIND_1, CUP_KIND_SUPER};
    for (int nKind : kKinds) {
        // A kind that fails here gets no draw event, and the loop below passes over it when it has
        // no cup.
        if (!GetDefinition(nKind) || !InstallCup(nKind))
            continue;
        const ITEMCUPENTRYRULE* pRule = GetDefinitionEntryRule(GetDefinition(nKind), 1);
        CDate drawDate;
        if (m_pDatabaseHandler && pRule && GetRoundDate(GetRound(nKind, 0), false, drawDate)) {
            // The draw falls byDrawDays before the first leg of round 1: with 7 draw days and a
            // match on the 20th, the event is set for the 13th.
            drawDate.AddDays(-pRule->byDrawDays);
            // The low byte 200 + kind tells the countries it is a European cup.
            m_pDatabaseHandler->AddEventToAllCountries(
                EVENT_CUP_ROUND, drawDate, GetCupDrawEventKey(nKind) + CDatabaseHandler::EUROPEAN_CUP_EVENT_BASE);
        }
    }
    for (int nKind : kKinds) {
        const ITEMCUPSTRUCTUREINFORMATION* pDefinition = GetDefinition(nKind);
        if (!GetCup(nKind) || !pDefinition || !m_pDatabaseHandler)
            continue;
        // The private method uses the root without testing it, so the check above is its
        // precondition, as the one in StartSeason is.
        AddMatchDayEvents(*pDefinition, nKind);
    }
    if (m_pDatabaseHandler)
        m_pDatabaseHandler->SortCupFixtures();
}

void CEuropeanCupDatabase::AddMatchDayEvents(const ITEMCUPSTRUCTUREINFORMATION& definition, int nKind) const
{
    ForEachCupMatchDay(
        definition,
        [this](const ITEMCUPROUNDINFORMATION* pRound, bool bSecondLeg, CDate& date) {
            return GetRoundDate(pRound, bSecondLeg, date);
        },
        [this, nKind](int nRound, bool bSecondLeg, const CDate& date) {
            m_pDatabaseHandler->AddEventToAllCountries(EVENT_CUP_MATCH_DATE, date,
                                                       GetCupRoundEventKey(nRound, nKind, bSecondLeg, true));
        });
}

int CEuropeanCupDatabase::GetCompetitionSlot(int nKind)
{
    switch (nKind) {
    case CUP_KIND_1:
        return 5;
    case CUP_KIND_SUPER:
        return 6;
    default:
        return 4;
    }
}

CXList* CEuropeanCupDatabase::PendingList(int nKind)
{
    const int nIndex = GetCupIndex(nKind);
    return nIndex < 0 ? nullptr : &m_lstPending[nIndex];
}

const CXList* CEuropeanCupDatabase::GetPendingList(int nKind) const
{
    const int nIndex = GetCupIndex(nKind);
    return nIndex < 0 ? nullptr : &m_lstPending[nIndex];
}

bool CEuropeanCupDatabase::IsClubPending(int nKind, uint32_t dwClub) const
{
    const CXList* pList = GetPendingList(nKind);
    return pList && IsClubInEntries(*pList, dwClub);
}

bool CEuropeanCupDatabase::AddPending(int nKind, uint32_t dwClub, int nRound, int /*nReason*/)
{
    CXList* pList = PendingList(nKind);
    if (!pList)
        return false;
    // The messages do not stop the append. A caller that wants a club entered once has to ask
    // IsClubPending beforehand, as AddPendingClubs does; false comes only from a kind without a
    // list.
    if (nKind == CUP_KIND_0 && IsClubPending(CUP_KIND_1, dwClub))
        DebugLog(2, "Club in KAVO Champ League trying to add to the KAVO Cup - Round %d, Club - %u", nRound, dwClub);
    else if (nKind == CUP_KIND_1 && IsClubPending(CUP_KIND_0, dwClub))
        DebugLog(2, "Club in KAVO Cup trying to add to the KAVO Champ League - Round %d, Club - %u", nRound, dwClub);
    if ((nKind == CUP_KIND_0 || nKind == CUP_KIND_1) && IsClubPending(nKind, dwClub))
        DebugLog(2, "Club Already in cup !!!!!!!!!!! - Round %d, Club - %u", nRound, dwClub);
    AppendCupEntry(*pList, dwClub, nRound);
    return true;
}

int CEuropeanCupDatabase::RemovePending(int nKind, uint32_t dwClub)
{
    CXList* pList = PendingList(nKind);
    if (!pList)
        return 0;
    for (LPXLISTNODE pNode = pList->GetHead(); pNode; pNode = pNode->pNext) {
        auto* pEntry = static_cast<CUPENTRY*>(pNode->pData);
        if (pEntry->dwClub == dwClub) {
            // Read before the entry is deleted. Only the first match goes, so a club entered twice
            // stays pending with its other entry.
            const int nRound = pEntry->byRound;
            pList->Remove(pNode);
            delete pEntry;
            return nRound;
        }
    }
    return 0;
}

void CEuropeanCupDatabase::LowerEarliestCupDate(const CDate& date)
{
    // A zero value stands for no date, as in GetRoundDate, and must not be taken for the earliest
    // one.
    if (date.GetValue() != 0 && date < m_EarliestCupDate)
        m_EarliestCupDate = date;
}

void CEuropeanCupDatabase::ResetEarliestCupDate()
{
    // The ceiling from which LowerEarliestCupDate works downwards; a date later than this is not
    // recorded.
    m_EarliestCupDate.SetNthWeekday(12, 2030, 0, 4);
}

MINILEAGUEGROUP* CEuropeanCupDatabase::AddGroup(int nRows)
{
    auto* pGroup = new MINILEAGUEGROUP(nRows);
    // The list owns the group from here on; FreeGroups, or EnterQualifiedClubs when it trims the
    // list, deletes it.
    m_lstGroups.AddTail(pGroup);
    return pGroup;
}

void CEuropeanCupDatabase::FreeGroups()
{
    while (!m_lstGroups.IsEmpty())
        delete static_cast<MINILEAGUEGROUP*>(m_lstGroups.RemoveHead());
}

void CEuropeanCupDatabase::RemoveAll()
{
    for (CUP*& pCup : m_pCups) {
        delete pCup;
        // Nulled after the delete, so a second call, such as the destructor's after an explicit
        // one, finds nothing to free twice.
        pCup = nullptr;
    }
    for (CXList& list : m_lstPending)
        FreeCupEntries(list);
    FreeGroups();
}

bool CEuropeanCupDatabase::AppendGroupTables(const char* pszPath) const
{
    if (m_lstGroups.IsEmpty())
        return false;
    FILE* pFile = plat::openFile(pszPath, "ab");
    if (!pFile)
        return false;
    std::fseek(pFile, 0, SEEK_END);
    CBinaryWriter writer(pFile);
    writer.WriteU8(static_cast<uint8_t>(m_lstGroups.GetCount()));
    // One size byte serves the whole snapshot, so the groups are taken to be of equal size. For 8
    // groups of 4 a snapshot is 2 + 32 * 16 = 514 bytes.
    writer.WriteU8(static_cast<const MINILEAGUEGROUP*>(m_lstGroups.GetHead()->pData)->bySize);
    for (const MINILEAGUEGROUP* pGroup : m_lstGroups.Items<MINILEAGUEGROUP>()) {
        // Rows go out from last to first in array order, not by table place; a reader takes the
        // place from byPosition. The home-match identifiers are left out here.
        for (int i = pGroup->bySize - 1; i >= 0; --i) {
            const MINILEAGUEROW& row = pGroup->pRows[i];
            DebugLog(2, "Mini league row %d, club %u", i + 1, row.dwClub);
            GroupRowFields(writer, row);
        }
    }
    const bool bWritten = !writer.Failed();
    std::fclose(pFile);
    return bWritten;
}

bool CEuropeanCupDatabase::Save(CBinaryWriter& writer, int nKind) const
{
    const CUP* pCup = GetCup(nKind);
    if (!SaveCupRecord(writer, nKind, pCup, GetPendingList(nKind), "CEuropeanCupDatabase"))
        return false;
    // Load makes the same test on the record it has just read to decide whether group rows follow,
    // so the two conditions have to stay alike.
    if (pCup && pCup->byLegs == CUP_LEGS_GROUP)
        return SaveGroups(writer);
    return true;
}

bool CEuropeanCupDatabase::SaveGroups(CBinaryWriter& writer) const
{
    // Neither the number of groups nor their size is written; LoadGroups works both out from the
    // clubs drawn and the round's entry rule.
    for (const MINILEAGUEGROUP* pGroup : m_lstGroups.Items<MINILEAGUEGROUP>()) {
        for (int i = 0; i < pGroup->bySize; ++i) {
            const MINILEAGUEROW& row = pGroup->pRows[i];
            GroupRowFields(writer, row);
            // The home matches follow their row directly: a row of a group of 4 takes 16 + 3 * 4 =
            // 28 bytes.
            for (int j = 0; j < pGroup->bySize - 1; ++j)
                writer.WriteU32(row.pHomeMatches[j]);
        }
    }
    return !writer.Failed();
}

bool CEuropeanCupDatabase::Load(CBinaryReader& reader, int nKind)
{
    CXList* pPending = PendingList(nKind);
    // What the kind held is dropped before reading, so after a failure it has neither a cup nor
    // waiting clubs.
    if (pPending)
        FreeCupEntries(*pPending);
    SetCup(nKind, nullptr);
    // Kind 5 has neither a list nor a cup: its entries would have nowhere to go.
    CXList discarded;
    CUP* pCup = nullptr;
    const bool bLoaded = LoadCupRecord(reader, nKind, GetDefinition(nKind), 0, pPending ? pPending : &discarded,
                                       "CEuropeanCupDatabase", pCup);
    // A record of a kind without a slot may only be empty: one waiting entry or a cup makes it
    // stray.
    const bool bStray = !discarded.IsEmpty() || (pCup && GetCupIndex(nKind) < 0);
    FreeCupEntries(discarded);
    if (!bLoaded)
        return false;
    if (bStray) {
        DebugLog(0, "[CEuropeanCupDatabase::Load] Cup kind %d is not a European cup", nKind);
        // Until SetCup below takes it, the loaded cup belongs to this method and has to be deleted
        // on the failure paths.
        delete pCup;
        reader.Fail();
        return false;
    }
    if (!pCup)
        return true;
    if (pCup->byLegs == CUP_LEGS_GROUP && !LoadGroups(reader, *pCup)) {
        if (pPending)
            FreeCupEntries(*pPending);
        delete pCup;
        return false;
    }
    // Reached only once any group rows are in, so a half-read cup is not left running.
    SetCup(nKind, pCup);
    CDatabaseHandler* pHandler = m_pDatabaseHandler;
    LinkCupFixtures(
        pCup, [pHandler](uint32_t dwMatch) { return pHandler ? pHandler->FindCupFixtureByMatchId(dwMatch) : nullptr; },
        "CEuropeanCupDatabase");
    return true;
}

bool CEuropeanCupDatabase::LoadGroups(CBinaryReader& reader, const CUP& cup)
{
    // Groups in memory would otherwise stay in front of the loaded ones in the list.
    FreeGroups();
    const ITEMCUPENTRYRULE* pRule = GetDefinitionEntryRule(GetDefinition(cup.byKind), cup.byRound);
    const int nSize = pRule && pRule->pClubsPerDivision && pRule->byClubsPerDivisionCount
                          ? pRule->pClubsPerDivision[0]
                          : 0;
    // Checked before the division and the allocations below: 32 clubs in fours make 8 groups,
    // while 30 would leave two over and fail the load.
    if (nSize < 2 || cup.wClubsDrawn % nSize != 0) {
        DebugLog(0, "[CEuropeanCupDatabase::Load] Round %d has %d clubs drawn, which do not make groups of %d",
                 cup.byRound, cup.wClubsDrawn, nSize);
        reader.Fail();
        return false;
    }
    const int nGroups = cup.wClubsDrawn / nSize;
    const uint64_t nRowBytes = GROUP_ROW_FILE_SIZE + 4ull * static_cast<uint64_t>(nSize - 1);
    // The size is tested before anything is allocated: 8 groups of 4 need 32 rows of 28 bytes, 896
    // in all.
    if (!reader.CheckCount(static_cast<uint64_t>(nGroups) * static_cast<uint64_t>(nSize), nRowBytes)) {
        DebugLog(0, "[CEuropeanCupDatabase::Load] The group tables are cut short");
        return false;
    }
    for (int g = 0; g < nGroups; ++g) {
        MINILEAGUEGROUP* pGroup = AddGroup(nSize);
        // The rows saved carry no fill count, so a loaded group counts as full.
        pGroup->byFilled = pGroup->bySize;
        for (int i = 0; i < nSize; ++i) {
            MINILEAGUEROW& row = pGroup->pRows[i];
            GroupRowFields(reader, row);
            for (int j = 0; j < nSize - 1; ++j)
                reader.ReadU32(row.pHomeMatches[j]);
        }
    }
    if (reader.Failed()) {
        DebugLog(0, "[CEuropeanCupDatabase::Load] The group tables are cut short");
        FreeGroups();
        return false;
    }
    // Each home match goes into the lists of both its clubs, so that a
    // loaded table finds its away matches as well as its home matches.
    for (MINILEAGUEGROUP* pGroup : m_lstGroups.Items<MINILEAGUEGROUP>()) {
        for (int i = 0; i < pGroup->bySize; ++i) {
            for (int j = 0; j < pGroup->bySize - 1; ++j) {
                const uint32_t dwMatch = pGroup->pRows[i].pHomeMatches[j];
                CCupFixturesDatabase* pFixture =
                    dwMatch && m_pDatabaseHandler ? m_pDatabaseHandler->FindCupFixtureByMatchId(dwMatch) : nullptr;
                if (!pFixture) {
                    // Zero is an unused slot and passes silently. An identifier with no fixture is
                    // logged, but the table still loads without that match.
                    if (dwMatch)
                        DebugLog(1, "[CEuropeanCupDatabase::Load] Group match %u is not a fixture", dwMatch);
                    continue;
                }
                pGroup->pRows[i].lstFixtures.AddTail(pFixture);
                // The saved rows name home matches only, so the away club is looked up by its
                // identifier among the other rows.
                for (int k = 0; k < pGroup->bySize; ++k)
                    if (k != i && pGroup->pRows[k].dwClub == pFixture->GetAwayClubID())
                        pGroup->pRows[k].lstFixtures.AddTail(pFixture);
            }
        }
    }
    return true;
}
