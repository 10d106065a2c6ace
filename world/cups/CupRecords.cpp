/*
 * Holds the running state of a cup and moves it to and from a binary record. A cup is built from
 * its definition with empty ties; draws fill positions two to a tie, and the number of clubs drawn
 * decides how many ties are in use. Clubs not yet drawn wait as entries in a separate list, from
 * which they are drawn, dropped or moved on a round. Saving and loading share the field order of
 * ties and entries, so both directions stay in step. Loading restores match identifiers only, and
 * linking the cup to its fixtures is a separate step to run afterwards.
 */
#include "world/cups/CupRecords.h"

#include "common/CBinaryFile.h"
#include "common/CDate.h"
#include "common/DebugLog.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"

CUP::CUP(const ITEMCUPSTRUCTUREINFORMATION& definition, uint8_t byCountryID)
{
    wTieSlots = definition.wTieSlots;
    byKind = definition.byKind;
    byEntrantCount = static_cast<uint8_t>(definition.wEntrantCount & 0xFF);
    byCountry = byCountryID;
    byRounds = definition.byRounds;
    // The slots must be filled before Reset runs, since Reset calls Clear through the pointer in
    // each one. The number of slots stays fixed for the life of the cup.
    ties.SetSize(wTieSlots);
    for (int i = 0; i < wTieSlots; ++i)
        ties.SetAt(i, new CUPTIE);
    if (definition.byExtraFlag)
        pExtra = new CPointerArray;
    Reset(definition);
}

CUP::~CUP()
{
    for (int i = 0; i < ties.GetSize(); ++i)
        delete static_cast<CUPTIE*>(ties.GetAt(i));
    // The array holds plain pointers, so the ties are deleted one by one before it is emptied. The
    // extra records go the same way: FreeExtras deletes the records, then the array itself is
    // deleted.
    ties.SetSize(0);
    FreeExtras();
    delete pExtra;
}

ID_CLUB CUP::GetClubInPosition(int nPosition) const
{
    const CUPTIE* pTie = GetTieOfPosition(nPosition);
    return pTie ? pTie->ClubOfPosition(nPosition) : 0;
}

void CUP::PutInPosition(int nPosition, ID_CLUB idClub)
{
    CUPTIE* pTie = GetTieOfPosition(nPosition);
    if (!pTie)
        return;
    pTie->ClubOfPosition(nPosition) = idClub;
    // A mark left from an earlier occupant would tie this club to a replay record, and
    // NoteReplayPlaces would then write this tie into that record.
    pTie->MarkOfPosition(nPosition) = CUP_MARK_UNSET;
}

void CUP::NoteReplayPlaces()
{
    for (int t = 0; t < GetTiesInUse(); ++t) {
        const CUPTIE* pTie = GetTie(t);
        // A mark below byExtraCount is an index into the extra records. With mark 2 on the away
        // side of tie 5, record 2 gets tie 5. CUP_MARK_UNSET is 255 and the one-byte count cannot
        // exceed 255, so an unset mark never passes the test.
        for (uint8_t byMark : {pTie->byHomeMark, pTie->byAwayMark})
            if (byMark < byExtraCount)
                if (CUPEXTRA* pRecord = GetExtra(byMark))
                    pRecord->abyValues[CUPEXTRA_TIE] = static_cast<uint8_t>(t);
    }
}

// Deletes the records but keeps the array, so a cup that has one can be filled again after a
// Reset. It leaves byExtraCount alone; Reset sets that to 0 itself.
void CUP::FreeExtras()
{
    if (!pExtra)
        return;
    for (int i = 0; i < pExtra->GetSize(); ++i)
        delete static_cast<CUPEXTRA*>(pExtra->GetAt(i));
    pExtra->SetSize(0);
}

void CUP::Reset(const ITEMCUPSTRUCTUREINFORMATION& definition)
{
    for (int i = 0; i < ties.GetSize(); ++i)
        GetTie(i)->Clear();
    wClubsDrawn = 0;
    FreeExtras();
    byExtraCount = 0;
    SetRound(definition, 1);
}

// Legs and entry count are copied from the definition, so they must be refreshed whenever the
// round changes. A round outside the definition is still stored, with both values at 0.
void CUP::SetRound(const ITEMCUPSTRUCTUREINFORMATION& definition, int nRound)
{
    byRound = static_cast<uint8_t>(nRound);
    const ITEMCUPROUNDINFORMATION* pRound = GetDefinitionRound(&definition, nRound);
    const ITEMCUPENTRYRULE* pRule = GetDefinitionEntryRule(&definition, nRound);
    byLegs = pRound ? pRound->byLegs : 0;
    byEntryCount = pRule ? pRule->byEntryCount : 0;
}

int GetDomesticCupListIndex(int nKind)
{
    switch (nKind) {
    case CUP_KIND_1:
        return 0;
    case CUP_KIND_0:
        return 1;
    case CUP_KIND_SUPER:
        return 2;
    case CUP_KIND_5:
        return 3;
    default:
        return -1;
    }
}

const ITEMCUPROUNDINFORMATION* GetDefinitionRound(const ITEMCUPSTRUCTUREINFORMATION* pDefinition, int nRound)
{
    if (!pDefinition || !pDefinition->pRounds || nRound < 1 || nRound > pDefinition->byRounds)
        return nullptr;
    // Rounds count from 1 and the array from 0, so round 1 reads element 0 and the last valid
    // round is byRounds.
    return &pDefinition->pRounds[nRound - 1];
}

const ITEMCUPENTRYRULE* GetDefinitionEntryRule(const ITEMCUPSTRUCTUREINFORMATION* pDefinition, int nRound)
{
    if (!pDefinition || !pDefinition->pEntryRules || nRound < 1 || nRound > pDefinition->byRounds)
        return nullptr;
    return &pDefinition->pEntryRules[nRound - 1];
}

void ForEachCupMatchDay(const ITEMCUPSTRUCTUREINFORMATION& definition, const CupRoundDateFinder& findDate,
                        const std::function<void(int nRound, bool bSecondLeg, const CDate& date)>& onMatchDay)
{
    for (int nRound = 1; nRound <= definition.byRounds; ++nRound) {
        const ITEMCUPROUNDINFORMATION* pRound = GetDefinitionRound(&definition, nRound);
        CDate date;
        if (findDate(pRound, false, date))
            onMatchDay(nRound, false, date);
        // The second leg is looked up even when the first had no date, so a round can report
        // either match day, both or none.
        if (pRound->byLegs == CUP_LEGS_TWO && findDate(pRound, true, date))
            onMatchDay(nRound, true, date);
    }
}

void FreeCupEntries(CXList& list)
{
    // The list stores untyped pointers and does not know how to delete an entry, so its owner must
    // empty it this way before letting it go.
    while (!list.IsEmpty())
        delete static_cast<CUPENTRY*>(list.RemoveHead());
}

bool IsClubInEntries(const CXList& list, uint32_t dwClub)
{
    for (const CUPENTRY* pEntry : list.Items<CUPENTRY>())
        if (pEntry->dwClub == dwClub)
            return true;
    return false;
}

int CountEntriesInRound(const CXList* pList, int nRound)
{
    int nCount = 0;
    if (pList)
        for (const CUPENTRY* pEntry : pList->Items<CUPENTRY>())
            if (pEntry->byRound == nRound)
                ++nCount;
    return nCount;
}

void AppendCupEntry(CXList& list, uint32_t dwClub, int nRound)
{
    auto* pEntry = new CUPENTRY;
    pEntry->dwClub = dwClub;
    pEntry->byRound = static_cast<uint8_t>(nRound);
    list.AddTail(pEntry);
}

namespace {

// A cup's tie in file order, read or written alike.
template <class STREAM, class TIE>
void TieFields(STREAM& stream, TIE& tie)
{
    stream.Field(tie.wHomeClub);
    stream.Field(tie.wAwayClub);
    stream.Field(tie.byHomeMark);
    stream.Field(tie.byAwayMark);
    stream.Field(tie.byWinner);
    // The fields so far take 7 bytes; the pad brings them to 8, and the two match identifiers
    // complete the 16 of CUP_TIE_FILE_SIZE. This order differs from the order of members in
    // CUPTIE, so the struct cannot be written as one block.
    stream.Pad(1);
    stream.Field(tie.dwFirstMatch);
    stream.Field(tie.dwSecondMatch);
}

template <class STREAM, class ENTRY>
void EntryFields(STREAM& stream, ENTRY& entry)
{
    stream.Field(entry.dwClub);
    stream.Field(entry.byRound);
    stream.Pad(3);
}

}  // namespace

bool SaveCupEntry(CBinaryWriter& writer, const CUPENTRY& entry)
{
    EntryFields(writer, entry);
    return !writer.Failed();
}

bool LoadCupEntry(CBinaryReader& reader, CUPENTRY& entry)
{
    EntryFields(reader, entry);
    return !reader.Failed();
}

bool SaveCupRecord(CBinaryWriter& writer, int nKind, const CUP* pCup, const CXList* pPending, const char* pszOwner)
{
    if (!pCup) {
        // Five zeros, the kind and four zeros make the same 10 bytes as a full header, with the
        // kind at offset 5. The round at offset 4 is then 0, which LoadCupRecord takes as no cup.
        writer.WriteZeros(5);
        writer.WriteU8(static_cast<uint8_t>(nKind));
        writer.WriteZeros(4);
        return !writer.Failed();
    }
    const int nPending = pPending ? pPending->GetCount() : 0;
    // The header holds the pending count in one byte; a larger list cannot be
    // written without losing clubs, so the save is refused instead.
    if (nPending > 255) {
        DebugLog(0, "[%s::Save] Cup kind %d has %d pending clubs, more than its record can hold", pszOwner, nKind,
                 nPending);
        return false;
    }
    writer.WriteU16(pCup->wTieSlots);
    writer.WriteU16(pCup->wClubsDrawn);
    writer.WriteU8(pCup->byRound);
    writer.WriteU8(pCup->byKind);
    writer.WriteU8(static_cast<uint8_t>(nPending));
    writer.WriteU8(pCup->byEntrantCount);
    writer.WriteU8(pCup->byExtraCount);
    writer.WriteZeros(1);
    for (int i = 0; i < pCup->GetTiesInUse(); ++i)
        TieFields(writer, *pCup->GetTie(i));
    if (pPending)
        for (const CUPENTRY* pEntry : pPending->Items<CUPENTRY>())
            SaveCupEntry(writer, *pEntry);
    for (int i = 0; i < pCup->byExtraCount; ++i) {
        const CUPEXTRA* pExtra = pCup->GetExtra(i);
        // A missing record is written as zeros, because the header has already promised
        // byExtraCount records and skipping one would shift all that follows.
        const CUPEXTRA empty;
        const CUPEXTRA& extra = pExtra ? *pExtra : empty;
        writer.WriteBytes(extra.abyValues, 4);
        writer.WriteU16(extra.wValue1);
        writer.WriteU16(extra.wValue2);
        writer.WriteU32(extra.dwValue);
    }
    return !writer.Failed();
}

namespace {

// Links a tie's fixtures to the cup and the first leg to the second. A
// fixture that is gone (a draw may remove a clashing one) stays unlinked.
void LinkTieFixtures(CUP* pCup, const CUPTIE& tie, const CupFixtureFinder& findFixture, const char* pszOwner)
{
    // Identifier 0 means the match was never set, so it gives no lookup and no log line. Without a
    // finder, each identifier that is set counts as not found.
    CCupFixturesDatabase* pFirst = tie.dwFirstMatch && findFixture ? findFixture(tie.dwFirstMatch) : nullptr;
    CCupFixturesDatabase* pSecond = tie.dwSecondMatch && findFixture ? findFixture(tie.dwSecondMatch) : nullptr;
    if (tie.dwFirstMatch && !pFirst)
        DebugLog(1, "[%s::Load] Cup kind %d names match %u, which is not a fixture", pszOwner, pCup->byKind,
                 tie.dwFirstMatch);
    if (tie.dwSecondMatch && !pSecond)
        DebugLog(1, "[%s::Load] Cup kind %d names match %u, which is not a fixture", pszOwner, pCup->byKind,
                 tie.dwSecondMatch);
    if (pFirst) {
        pFirst->SetCup(pCup);
        // When the second match is absent or was not found, this passes null as the other leg.
        pFirst->SetOtherLeg(pSecond);
    }
    if (pSecond)
        pSecond->SetCup(pCup);
}

}  // namespace

void LinkCupFixtures(CUP* pCup, const CupFixtureFinder& findFixture, const char* pszOwner)
{
    if (!pCup)
        return;
    for (int i = 0; i < pCup->GetTiesInUse(); ++i)
        LinkTieFixtures(pCup, *pCup->GetTie(i), findFixture, pszOwner);
}

bool LoadCupRecord(CBinaryReader& reader, int nKind, const ITEMCUPSTRUCTUREINFORMATION* pDefinition,
                   uint8_t byCountry, CXList* pPending, const char* pszOwner, CUP*& pCup)
{
    pCup = nullptr;
    uint16_t wTieSlots = 0, wClubsDrawn = 0;
    uint8_t byRound = 0, byKind = 0, byPending = 0, byEntrantCount = 0, byExtraCount = 0;
    reader.ReadU16(wTieSlots);
    reader.ReadU16(wClubsDrawn);
    reader.ReadU8(byRound);
    reader.ReadU8(byKind);
    reader.ReadU8(byPending);
    reader.ReadU8(byEntrantCount);
    reader.ReadU8(byExtraCount);
    reader.Skip(1);
    if (reader.Failed()) {
        DebugLog(0, "[%s::Load] The record of cup kind %d is cut short", pszOwner, nKind);
        return false;
    }
    // The kind is checked before the round, so even the record of a kind without a cup must carry
    // the expected kind. A mismatch means reading has lost its place in the file.
    if (byKind != nKind) {
        DebugLog(0, "[%s::Load] The record of cup kind %d holds kind %d", pszOwner, nKind, byKind);
        reader.Fail();
        return false;
    }
    if (byRound == 0)
        return true;

    if (!pDefinition) {
        DebugLog(0, "[%s::Load] Cup kind %d is running but has no definition", pszOwner, nKind);
        reader.Fail();
        return false;
    }
    // The file holds no tie count; it follows from the clubs drawn, as in GetTiesInUse. Seven
    // clubs give four ties, the last with a home club only.
    const int nTies = (wClubsDrawn + 1) / 2;
    // The new cup gets its slots from the definition, so more ties than slots would make the read
    // loop below run past the array.
    if (byRound > pDefinition->byRounds || wTieSlots != pDefinition->wTieSlots || nTies > wTieSlots) {
        DebugLog(0, "[%s::Load] Cup kind %d: round %d, %d tie slots and %d clubs drawn do not fit its definition",
                 pszOwner, nKind, byRound, wTieSlots, wClubsDrawn);
        reader.Fail();
        return false;
    }
    // Sizes are added up before anything is allocated. Four ties, three pending clubs and two
    // extras need 64 + 24 + 24 = 112 bytes.
    if (!reader.CheckCount(static_cast<uint64_t>(nTies) * CUP_TIE_FILE_SIZE +
                               static_cast<uint64_t>(byPending) * CUP_ENTRY_FILE_SIZE +
                               static_cast<uint64_t>(byExtraCount) * CUP_EXTRA_FILE_SIZE,
                           1)) {
        DebugLog(0, "[%s::Load] Cup kind %d counts more records than the file holds", pszOwner, nKind);
        return false;
    }

    CUP* pNew = new CUP(*pDefinition, byCountry);
    pNew->wClubsDrawn = wClubsDrawn;
    pNew->byEntrantCount = byEntrantCount;
    // The constructor starts at round 1, so the saved round is set here, which also brings back
    // its legs and entry count, neither of which is in the file.
    pNew->SetRound(*pDefinition, byRound);
    for (int i = 0; i < nTies; ++i)
        TieFields(reader, *pNew->GetTie(i));
    // Entries gather in a local list first, so a record that fails later leaves the caller's
    // pending list untouched.
    CXList entries;
    for (int i = 0; i < byPending; ++i) {
        CUPENTRY entry;
        if (!LoadCupEntry(reader, entry))
            break;
        if (entry.byRound < 1 || entry.byRound > pDefinition->byRounds) {
            DebugLog(0, "[%s::Load] A club waits for round %d of cup kind %d, which has %d rounds", pszOwner,
                     entry.byRound, nKind, pDefinition->byRounds);
            // Failing the reader also stops the extras loop and leads to the shared cleanup below.
            reader.Fail();
            break;
        }
        AppendCupEntry(entries, entry.dwClub, entry.byRound);
    }
    if (byExtraCount && !pNew->pExtra)
        pNew->pExtra = new CPointerArray;
    for (int i = 0; i < byExtraCount && !reader.Failed(); ++i) {
        auto* pExtra = new CUPEXTRA;
        reader.ReadBytes(pExtra->abyValues, 4);
        reader.ReadU16(pExtra->wValue1);
        reader.ReadU16(pExtra->wValue2);
        reader.ReadU32(pExtra->dwValue);
        pNew->pExtra->SetAtGrow(i, pExtra);
    }
    pNew->byExtraCount = byExtraCount;
    if (reader.Failed()) {
        DebugLog(0, "[%s::Load] The record of cup kind %d is cut short", pszOwner, nKind);
        FreeCupEntries(entries);
        // The destructor frees extras by the array's size, so a partly read set is released as
        // well.
        delete pNew;
        return false;
    }

    while (!entries.IsEmpty()) {
        void* pEntry = entries.RemoveHead();
        // Ownership of each entry passes to the caller's list; without one the entry is deleted
        // here.
        if (pPending)
            pPending->AddTail(pEntry);
        else
            delete static_cast<CUPENTRY*>(pEntry);
    }
    pCup = pNew;
    return true;
}

// One pass in list order. With one bye, two free places and clubs A, B, C and D waiting for round
// 3, A moves to round 4, B and C are drawn and D is dropped.
void TakePendingIntoDraw(CXList& pending, int nRound, int nFree, const CDatabaseHandler* pHandler,
                         const std::function<void(uint32_t dwClub)>& addToDraw, int nByes)
{
    LPXLISTNODE pNode = pending.GetHead();
    while (pNode) {
        // The next node is read first because the current one may be removed below.
        LPXLISTNODE pNext = pNode->pNext;
        auto* pEntry = static_cast<CUPENTRY*>(pNode->pData);
        if (pEntry->byRound == nRound && nByes > 0) {
            pEntry->byRound = static_cast<uint8_t>(nRound + 1);
            --nByes;
        } else if (pEntry->byRound == nRound) {
            if (nFree > 0) {
                // A club that is not found uses up no free place, so the next entry can still take
                // it. Without a handler no club is found, and nothing is drawn.
                if (!pHandler || !pHandler->GetClubFromID(static_cast<ID_CLUB>(pEntry->dwClub))) {
                    pNode = pNext;
                    continue;
                }
                addToDraw(pEntry->dwClub);
                --nFree;
            } else {
                DebugLog(2, "Extra Club Added to pending with round %d", nRound);
            }
            pending.Remove(pNode);
            delete pEntry;
        }
        pNode = pNext;
    }
}
