/*
 * Creates, prints, copies, expires and serialises newspaper stories, whose data depends on their
 * kind: a parameter block for 0 to 5, award entries for 6 and 7, and eleven clubs with eleven
 * players for 8. A list owns its stories, which begin as pending, are filled by the caller and
 * then move to the printed list. Saving, ageing and unread counts cover printed stories only. The
 * save holds identifiers rather than pointers, so SetupPointers has to run after a load before a
 * story's club, country and division records can be used.
 */
#include "world/news/CNewspaperStoryList.h"

#include <cstring>

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/news/CNewsRecordFinder.h"
#include "world/root/CDatabaseHandler.h"
#include "platform/Random.h"
#include "world/news/CNewspaperManager.h"

// While this is null, new stories get a default date and RemoveOldStories does nothing.
CDatabaseHandler* CNewspaperStoryList::m_pDatabaseHandler = nullptr;

namespace {

constexpr int kParameterBlockBytes = CNewspaperStory::PARAMETERS * 4;
// Size of an entry in the save, three 32-bit words; it must follow any change to the entry reads
// in Load and writes in Save.
constexpr int kAwardEntryBytes = 12;

}  // namespace

CNewspaperStory::CNewspaperStory(uint8_t byKind, uint16_t wParameter, const CDate& date)
    : m_Date(date), m_byKind(byKind), m_wParameter(wParameter)
{
    m_byLayoutVariant = static_cast<uint8_t>(plat::rand() % 6);
    // Kinds 0 to 5 keep this drawn number, as SetCount only acts on kind 8. It measures no array
    // there, so it must not be used as a length.
    m_dwCount = static_cast<uint32_t>(plat::rand() % 255);
    // The award kinds count their entries, which they have none of yet.
    if (m_byKind == STORY_KIND_PLAYER_AWARDS || m_byKind == STORY_KIND_MANAGER_AWARDS)
        m_dwCount = 0;
    // The empty parentheses zero all 22 words, so a place not yet set reads as club 0 and player
    // 0.
    if (m_byKind == STORY_KIND_BEST_ELEVEN)
        m_pBestEleven = new uint32_t[2 * BEST_ELEVEN]();
    SetDefaultParameters();
}

CNewspaperStory::~CNewspaperStory()
{
    FreeData();
}

// Either pointer may be null, which delete[] accepts. Both are reset so that a second call frees
// nothing twice.
void CNewspaperStory::FreeData()
{
    delete[] m_pAwards;
    m_pAwards = nullptr;
    delete[] m_pBestEleven;
    m_pBestEleven = nullptr;
}

void CNewspaperStory::SetDefaultParameters()
{
    SetNewsParameterDefaults(m_adwParameters);
}

uint32_t CNewspaperStory::GetParameterSlot(int nSlot) const
{
    return nSlot >= 0 && nSlot < PARAMETERS ? m_adwParameters[nSlot] : 0;
}

void CNewspaperStory::SetParameterSlot(int nSlot, uint32_t dwValue)
{
    if (nSlot >= 0 && nSlot < PARAMETERS)
        m_adwParameters[nSlot] = dwValue;
}

const STORYAWARDENTRY* CNewspaperStory::GetAwardEntry(int nIndex) const
{
    // The pointer test matters beyond empty award stories: other kinds can have a count above 0
    // with no entries behind it. The negative test must precede the cast, which would turn -1 into
    // a huge index.
    if (!m_pAwards || nIndex < 0 || static_cast<uint32_t>(nIndex) >= m_dwCount)
        return nullptr;
    return &m_pAwards[nIndex];
}

void CNewspaperStory::SetAwardEntries(const STORYAWARDENTRY* pEntries, int nCount)
{
    // In other kinds the count has another meaning and must not be overwritten with a length.
    if (m_byKind != STORY_KIND_PLAYER_AWARDS && m_byKind != STORY_KIND_MANAGER_AWARDS)
        return;
    // The old array goes before the new entries are read, so pEntries must not point into this
    // story's own entries. With nCount 0 or less it is not read at all and the story ends up
    // empty.
    delete[] m_pAwards;
    m_pAwards = nullptr;
    m_dwCount = nCount > 0 ? static_cast<uint32_t>(nCount) : 0;
    if (m_dwCount) {
        m_pAwards = new STORYAWARDENTRY[m_dwCount];
        for (uint32_t i = 0; i < m_dwCount; ++i)
            m_pAwards[i] = pEntries[i];
    }
}

uint32_t CNewspaperStory::GetBestElevenClub(int nIndex) const
{
    return m_pBestEleven && nIndex >= 0 && nIndex < BEST_ELEVEN ? m_pBestEleven[nIndex] : 0;
}

uint32_t CNewspaperStory::GetBestElevenPlayer(int nIndex) const
{
    // Players follow the clubs in the same array, so index 3 reads word 14.
    return m_pBestEleven && nIndex >= 0 && nIndex < BEST_ELEVEN ? m_pBestEleven[BEST_ELEVEN + nIndex] : 0;
}

void CNewspaperStory::SetBestEleven(int nIndex, uint32_t dwClub, uint32_t dwPlayer)
{
    if (!m_pBestEleven || nIndex < 0 || nIndex >= BEST_ELEVEN)
        return;
    m_pBestEleven[nIndex] = dwClub;
    m_pBestEleven[BEST_ELEVEN + nIndex] = dwPlayer;
}

// The caller owns the result, which belongs to no list until it is added to one.
CNewspaperStory* CNewspaperStory::Copy() const
{
    // The private default constructor draws no random numbers, so copying leaves the random
    // sequence alone.
    auto* pCopy = new CNewspaperStory;
    pCopy->m_dwFirstField = m_dwFirstField;
    pCopy->m_Date = m_Date;
    pCopy->m_byKind = m_byKind;
    pCopy->m_dwCount = m_dwCount;
    pCopy->m_byReadMask = m_byReadMask;
    pCopy->m_wParameter = m_wParameter;
    pCopy->m_byLayoutVariant = m_byLayoutVariant;
    std::memcpy(pCopy->m_adwParameters, m_adwParameters, sizeof m_adwParameters);
    // Record pointers are shared with the original, since a story does not own them; the two
    // arrays below are duplicated because each story frees its own.
    pCopy->m_pClubA = m_pClubA;
    pCopy->m_pClubB = m_pClubB;
    pCopy->m_pCountry = m_pCountry;
    pCopy->m_pDivision = m_pDivision;
    if (m_pAwards && m_dwCount) {
        pCopy->m_pAwards = new STORYAWARDENTRY[m_dwCount];
        for (uint32_t i = 0; i < m_dwCount; ++i)
            pCopy->m_pAwards[i] = m_pAwards[i];
    }
    if (m_pBestEleven) {
        pCopy->m_pBestEleven = new uint32_t[2 * BEST_ELEVEN];
        std::memcpy(pCopy->m_pBestEleven, m_pBestEleven, 2 * BEST_ELEVEN * sizeof(uint32_t));
    }
    return pCopy;
}

CNewspaperStory* CNewspaperStory::Load(CBinaryReader& reader)
{
    auto* pStory = new CNewspaperStory;
    // The data word comes before the kind in the save, so it waits here until the kind shows
    // whether it counts.
    uint32_t dwData = 0, dwDate = 0;
    reader.ReadU32(dwData);
    reader.ReadU32(pStory->m_dwCount);
    reader.ReadU8(pStory->m_byKind);
    reader.ReadU8(pStory->m_byReadMask);
    reader.ReadU16(pStory->m_wParameter);
    reader.ReadU8(pStory->m_byLayoutVariant);
    reader.ReadU32(dwDate);
    pStory->m_Date.Set(dwDate);
    // Tells bad content from a short read, so that only one message is logged for a story.
    bool bDamaged = false;
    if (!reader.Failed() && dwDate != 0 && !pStory->m_Date.IsValid()) {
        DebugLog(0, "[CNewspaperStoryList::Load] A story has an invalid date %08x", dwDate);
        bDamaged = true;
    }
    else if (!reader.Failed() && pStory->m_byKind > STORY_KIND_BEST_ELEVEN) {
        // The branches below treat whatever is neither plain nor best eleven as an award story, so
        // a kind of 9 or more has to stop here.
        DebugLog(0, "[CNewspaperStoryList::Load] A story has the unknown kind %d", pStory->m_byKind);
        bDamaged = true;
    }
    else if (!reader.Failed()) {
        if (pStory->m_byKind <= STORY_KIND_PLAIN_LAST) {
            // The data word of a plain story is its printed value; that of
            // the award kinds is a pointer as it lay and is rebuilt here.
            pStory->m_dwFirstField = dwData;
            for (uint32_t& dw : pStory->m_adwParameters)
                reader.ReadU32(dw);
        }
        else if (pStory->m_byKind == STORY_KIND_BEST_ELEVEN) {
            pStory->m_pBestEleven = new uint32_t[2 * BEST_ELEVEN]();
            for (int i = 0; i < 2 * BEST_ELEVEN; ++i)
                reader.ReadU32(pStory->m_pBestEleven[i]);
        }
        else if (!reader.CheckCount(pStory->m_dwCount, kAwardEntryBytes)) {
            // The count is tested before it sizes an allocation: at 12 bytes an entry, 5 entries
            // need 60 bytes.
            DebugLog(0, "[CNewspaperStoryList::Load] An award story counts %u entries, more than the file holds",
                     pStory->m_dwCount);
            bDamaged = true;
        }
        else if (pStory->m_dwCount) {
            // A count of 0 gets no array, the same state the constructor leaves an award story in.
            pStory->m_pAwards = new STORYAWARDENTRY[pStory->m_dwCount];
            for (uint32_t i = 0; i < pStory->m_dwCount; ++i) {
                reader.ReadU32(pStory->m_pAwards[i].dwDivision);
                reader.ReadU32(pStory->m_pAwards[i].dwPerson);
                reader.ReadU32(pStory->m_pAwards[i].dwClub);
            }
        }
    }
    if (reader.Failed() && !bDamaged)
        DebugLog(0, "[CNewspaperStoryList::Load] A story is cut short");
    if (bDamaged || reader.Failed()) {
        // Damaged content may have been read without error, so the reader is marked failed for
        // whoever goes on using it.
        reader.Fail();
        delete pStory;
        return nullptr;
    }
    return pStory;
}

bool CNewspaperStory::Save(CBinaryWriter& writer) const
{
    // Other kinds write 0, as Load ignores the word for them but still expects it in the header.
    writer.WriteU32(m_byKind <= STORY_KIND_PLAIN_LAST ? m_dwFirstField : 0);
    const bool bAwards = m_byKind == STORY_KIND_PLAYER_AWARDS || m_byKind == STORY_KIND_MANAGER_AWARDS;
    // Load reads as many entries as this count says, so an award story without an array must write
    // 0. Kind 8 writes its count unchanged, with no bearing on its length.
    writer.WriteU32(bAwards && !m_pAwards ? 0 : m_dwCount);
    writer.WriteU8(m_byKind);
    writer.WriteU8(m_byReadMask);
    writer.WriteU16(m_wParameter);
    writer.WriteU8(m_byLayoutVariant);
    writer.WriteU32(m_Date.GetValue());
    if (m_byKind <= STORY_KIND_PLAIN_LAST) {
        for (uint32_t dw : m_adwParameters)
            writer.WriteU32(dw);
    }
    else if (bAwards) {
        for (uint32_t i = 0; m_pAwards && i < m_dwCount; ++i) {
            writer.WriteU32(m_pAwards[i].dwDivision);
            writer.WriteU32(m_pAwards[i].dwPerson);
            writer.WriteU32(m_pAwards[i].dwClub);
        }
    }
    else if (m_byKind == STORY_KIND_BEST_ELEVEN) {
        // All 22 words are written even without an array, because Load reads that many for this
        // kind whatever the count.
        for (int i = 0; i < 2 * BEST_ELEVEN; ++i)
            writer.WriteU32(m_pBestEleven ? m_pBestEleven[i] : 0);
    }
    return !writer.Failed();
}

void CNewspaperStory::SetupPointers(const CNewsRecordFinder* pFinder)
{
    // Cleared before the early return, so that an award story, or a call without a finder, keeps
    // no pointer from an earlier setup.
    m_pClubA = m_pClubB = nullptr;
    m_pCountry = nullptr;
    m_pDivision = nullptr;
    if (m_byKind > STORY_KIND_PLAIN_LAST || !pFinder)
        return;
    // The identifiers stay in their slots, so the pointers can be set up again later with another
    // finder.
    m_pClubA = pFinder->FindClub(static_cast<ID_CLUB>(m_adwParameters[0]));
    m_pClubB = pFinder->FindClub(static_cast<ID_CLUB>(m_adwParameters[1]));
    // The two record slots pointed into a save game's lists, which a load does not restore.
    m_adwParameters[2] = m_adwParameters[3] = 0;
    m_pCountry = pFinder->FindCountry(static_cast<ID_COUNTRY>(m_adwParameters[4]));
    m_pDivision = pFinder->FindDivision(static_cast<uint8_t>(m_adwParameters[5]));
}

CNewspaperStoryList::~CNewspaperStoryList()
{
    RemoveAll();
}

// The pending list owns the new story. To drop it unprinted, use DeletePendingStory, since
// DeleteStory searches the printed list only.
CNewspaperStory* CNewspaperStoryList::AddPendingStory(uint8_t byKind, uint16_t wParameter)
{
    const CDate date = m_pDatabaseHandler ? m_pDatabaseHandler->GetGameDate() : CDate();
    auto* pStory = new CNewspaperStory(byKind, wParameter, date);
    m_lstPending.AddTail(pStory);
    return pStory;
}

bool CNewspaperStoryList::PublishStory(CNewspaperStory* pStory, uint32_t dwFirstField)
{
    if (!m_lstPending.RemoveItem(pStory))
        return false;
    // The date is not touched, so the age of a story counts from its creation and not from its
    // printing.
    pStory->SetFirstField(dwFirstField);
    m_lstPrinted.AddTail(pStory);
    return true;
}

// Ownership passes to the caller, who must delete the story or hand it to a list with AddStory.
bool CNewspaperStoryList::RemoveStory(CNewspaperStory* pStory)
{
    return m_lstPrinted.RemoveItem(pStory);
}

bool CNewspaperStoryList::DeleteStory(CNewspaperStory* pStory)
{
    if (!m_lstPrinted.RemoveItem(pStory))
        return false;
    delete pStory;
    return true;
}

bool CNewspaperStoryList::DeletePendingStory(CNewspaperStory* pStory)
{
    if (!m_lstPending.RemoveItem(pStory))
        return false;
    delete pStory;
    return true;
}

void CNewspaperStoryList::RemoveOldStories(int nDays)
{
    if (!m_pDatabaseHandler)
        return;
    const CDate today = m_pDatabaseHandler->GetGameDate();
    LPXLISTNODE pNode = m_lstPrinted.GetHead();
    while (pNode) {
        // Read before the node can be removed, as it cannot be followed afterwards.
        LPXLISTNODE pNext = pNode->pNext;
        auto* pStory = static_cast<CNewspaperStory*>(pNode->pData);
        // The day reached by adding nDays still counts as current: with 30, a story of 1 May is
        // kept on 31 May and freed on 1 June.
        if (CDate(pStory->GetDate().GetValue(), nDays) < today) {
            m_lstPrinted.Remove(pNode);
            delete pStory;
        }
        pNode = pNext;
    }
}

int CNewspaperStoryList::CountUnreadStories(int nSlot) const
{
    int nUnread = 0;
    // Each human slot has one bit of the mask: a mask of 5 means slots 0 and 2 have read the story
    // and slot 1 has not. The mask is a byte, so nSlot should be 0 to 7.
    for (const CNewspaperStory* pStory : m_lstPrinted.Items<CNewspaperStory>())
        nUnread += (pStory->GetReadMask() >> nSlot) & 1 ? 0 : 1;
    return nUnread;
}

void CNewspaperStoryList::RemoveAll()
{
    while (!m_lstPrinted.IsEmpty())
        delete static_cast<CNewspaperStory*>(m_lstPrinted.RemoveHead());
    while (!m_lstPending.IsEmpty())
        delete static_cast<CNewspaperStory*>(m_lstPending.RemoveHead());
}

// Stops at the first story that fails, leaving a partial section that the caller must discard.
bool CNewspaperStoryList::Save(CBinaryWriter& writer) const
{
    writer.WriteU32(static_cast<uint32_t>(m_lstPrinted.GetCount()));
    for (const CNewspaperStory* pStory : m_lstPrinted.Items<CNewspaperStory>())
        if (!pStory->Save(writer))
            return false;
    return !writer.Failed();
}

bool CNewspaperStoryList::Load(CBinaryReader& reader)
{
    // Pending stories are left alone here; only RemoveAll clears both lists.
    while (!m_lstPrinted.IsEmpty())
        delete static_cast<CNewspaperStory*>(m_lstPrinted.RemoveHead());
    uint32_t dwCount = 0;
    reader.ReadU32(dwCount);
    // The 17 header bytes are the least a story can take, so this only bounds the count; each
    // story's own data is checked as it is read.
    if (reader.Failed() || !reader.CheckCount(dwCount, CNewspaperStory::HEADER_FILE_SIZE)) {
        DebugLog(0, "[CNewspaperStoryList::Load] The story count is cut short or larger than the file");
        return false;
    }
    for (uint32_t i = 0; i < dwCount; ++i) {
        CNewspaperStory* pStory = CNewspaperStory::Load(reader);
        if (!pStory) {
            // Stories read before the damaged one are freed as well, so a failed load leaves the
            // printed list empty.
            while (!m_lstPrinted.IsEmpty())
                delete static_cast<CNewspaperStory*>(m_lstPrinted.RemoveHead());
            return false;
        }
        m_lstPrinted.AddTail(pStory);
    }
    return true;
}

// Call it once the records exist, and again if they are replaced, because the stories keep plain
// pointers to them. Pending stories are not visited.
void CNewspaperStoryList::SetupPointers(const CNewsRecordFinder* pFinder)
{
    for (CNewspaperStory* pStory : m_lstPrinted.Items<CNewspaperStory>())
        pStory->SetupPointers(pFinder);
}
