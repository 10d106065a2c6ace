/*
 * Keeps a manager's news items in two lists that own them, and saves and restores both. An item
 * enters at the tail of the incoming list, has its slots filled by the caller, and moves to the
 * archive when filed; from then on its type word serves only as a read flag. Expiry, unread counts
 * and folder counts look at the archive alone. Saving writes the archive and then the incoming
 * list, and loading must read them in the same order.
 */
#include "world/news/CNewspaperManager.h"
#include "world/news/NewsTypes.h"

#include <iterator>

#include <cstring>

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/news/CNewsRecordFinder.h"
#include "world/root/CDatabaseHandler.h"
#include "platform/Random.h"

const CDatabaseHandler* CNewspaperManager::m_pHandler = nullptr;

// Writes words 0 to 20, so the array passed in must hold at least 21.
void SetNewsParameterDefaults(uint32_t* pdwSlots)
{
    const float fMinusOne = -1.0f;
    uint32_t dwMinusOne = 0;
    // Copies the bit pattern of the float; a cast would store a converted integer instead.
    std::memcpy(&dwMinusOne, &fMinusOne, sizeof dwMinusOne);
    for (int i = 0; i <= 10; ++i)
        pdwSlots[i] = 0;
    for (int i = 11; i <= 14; ++i)
        pdwSlots[i] = 0xFFFFFFFFu;
    pdwSlots[15] = 0;
    pdwSlots[16] = pdwSlots[17] = dwMinusOne;
    pdwSlots[18] = 0xFFFFFFFFu;
    // SetCup later replaces the top byte here and the low byte of slot 20, both 255 until then.
    // Cup 3, round 2 gives 0x030000FF and 0x00000002.
    pdwSlots[19] = 0xFF0000FFu;  // bytes 255, 0, 0, 255
    pdwSlots[20] = 0x000000FFu;  // byte 255, then zeros
}

CNewsItem::CNewsItem(uint16_t wType, const CDate& date) : m_wType(wType), m_Date(date)
{
    m_dwExtra = static_cast<uint32_t>(plat::rand() % 255);
    SetNewsParameterDefaults(m_adwParameters);
}

void CNewsItem::File(uint16_t wCategory, uint16_t wValue)
{
    // Bit 0 of this word means "read" once the item is filed, so an odd type such as 7 left in
    // place would make a new letter look read.
    m_wType = 0;
    m_wFiledCategory = wCategory;
    m_wFiledValue = wValue;
    // A player's letter keeps the player it is from.
    if (wCategory == NEWSSENDER_PLAYER)
        m_dwExtra = m_adwParameters[NEWS_SLOT_PERSON];
}

// Three 16-bit and two 32-bit fields plus 21 slots make 98 bytes, the FILE_SIZE that LoadItems
// checks the count with. Field order and widths must match Load.
void CNewsItem::Save(CBinaryWriter& writer) const
{
    writer.WriteU16(m_wType);
    writer.WriteU16(m_wFiledCategory);
    writer.WriteU16(m_wFiledValue);
    writer.WriteU32(m_dwExtra);
    writer.WriteU32(m_Date.GetValue());
    for (uint32_t dw : m_adwParameters)
        writer.WriteU32(dw);
}

CNewsItem* CNewsItem::Load(CBinaryReader& reader, const CNewsRecordFinder* pFinder)
{
    auto* pItem = new CNewsItem;
    uint32_t dwDate = 0;
    reader.ReadU16(pItem->m_wType);
    reader.ReadU16(pItem->m_wFiledCategory);
    reader.ReadU16(pItem->m_wFiledValue);
    reader.ReadU32(pItem->m_dwExtra);
    reader.ReadU32(dwDate);
    for (uint32_t& dw : pItem->m_adwParameters)
        reader.ReadU32(dw);
    pItem->m_Date.Set(dwDate);
    // One check covers all the reads above, so it has to come before the date and slots are used.
    if (reader.Failed()) {
        DebugLog(0, "[CNewspaperManager::Load] A news item is cut short");
        delete pItem;
        return nullptr;
    }
    // Date 0 is an item raised with no game running.
    if (dwDate != 0 && !pItem->m_Date.IsValid()) {
        DebugLog(0, "[CNewspaperManager::Load] A news item has the invalid date %08x", dwDate);
        // The bytes themselves were readable, so the reader must be told that the load has failed.
        reader.Fail();
        delete pItem;
        return nullptr;
    }
    // A record that has left the world since leaves its slot empty.
    uint32_t* pSlots = pItem->m_adwParameters;
    // A slot of 0 names no record and is not looked up. The record, person and staff slots are not
    // checked and stay as read.
    if (pFinder) {
        for (int nSlot : {NEWS_SLOT_CLUB_A, NEWS_SLOT_CLUB_B})
            if (pSlots[nSlot] && !pFinder->FindClub(static_cast<ID_CLUB>(pSlots[nSlot])))
                pSlots[nSlot] = 0;
        if (pSlots[NEWS_SLOT_COUNTRY] && !pFinder->FindCountry(static_cast<ID_COUNTRY>(pSlots[NEWS_SLOT_COUNTRY])))
            pSlots[NEWS_SLOT_COUNTRY] = 0;
        if (pSlots[NEWS_SLOT_DIVISION] && !pFinder->FindDivision(static_cast<uint8_t>(pSlots[NEWS_SLOT_DIVISION])))
            pSlots[NEWS_SLOT_DIVISION] = 0;
    }
    return pItem;
}

CNewsItem* CNewspaperManager::AddNewsItem(uint16_t wType)
{
    auto* pItem = new CNewsItem(wType, m_pHandler ? m_pHandler->GetGameDate() : CDate());
    m_lstIncoming.AddTail(pItem);
    return pItem;
}

bool CNewspaperManager::FileNewsItem(uint8_t byCategory, CNewsItem* pItem, uint16_t wValue)
{
    // Taking the item out doubles as the membership test: one that is not incoming is left
    // unchanged.
    if (!m_lstIncoming.RemoveItem(pItem))
        return false;
    pItem->File(byCategory, wValue);
    m_lstArchive.AddTail(pItem);
    return true;
}

namespace {

bool DeleteFrom(CXList& list, CNewsItem* pItem)
{
    // A pointer the list does not hold is never freed.
    if (!list.RemoveItem(pItem))
        return false;
    delete pItem;
    return true;
}

void FreeItems(CXList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CNewsItem*>(list.RemoveHead());
}

bool SaveItems(CBinaryWriter& writer, const CXList& list)
{
    writer.WriteU32(static_cast<uint32_t>(list.GetCount()));
    for (const CNewsItem* pItem : list.Items<CNewsItem>())
        pItem->Save(writer);
    return !writer.Failed();
}

bool LoadItems(CBinaryReader& reader, CXList& list, const CNewsRecordFinder* pFinder)
{
    uint32_t dwCount = 0;
    // The count is tested before anything is created, at 98 bytes an item, so 3 items need 294.
    // Items read before a later failure stay in the list for the caller to free.
    if (!reader.ReadU32(dwCount) || !reader.CheckCount(dwCount, CNewsItem::FILE_SIZE)) {
        DebugLog(0, "[CNewspaperManager::Load] The news item count is cut short or larger than the file");
        reader.Fail();
        return false;
    }
    for (uint32_t i = 0; i < dwCount; ++i) {
        CNewsItem* pItem = CNewsItem::Load(reader, pFinder);
        if (!pItem)
            return false;
        list.AddTail(pItem);
    }
    return true;
}

}  // namespace

bool CNewspaperManager::DeleteNewsItem(CNewsItem* pItem)
{
    return DeleteFrom(m_lstArchive, pItem);
}

bool CNewspaperManager::DeleteIncomingNewsItem(CNewsItem* pItem)
{
    return DeleteFrom(m_lstIncoming, pItem);
}

void CNewspaperManager::RemoveAllNewsItems()
{
    FreeItems(m_lstArchive);
    FreeItems(m_lstIncoming);
}

void CNewspaperManager::RemoveAllIncomingNewsItems()
{
    FreeItems(m_lstIncoming);
}

void CNewspaperManager::RemoveAllArchivedNewsItems()
{
    FreeItems(m_lstArchive);
}

void CNewspaperManager::RemoveExpiredNewsItems(const CDate& date, int nDays)
{
    LPXLISTNODE pNode = m_lstArchive.GetHead();
    while (pNode) {
        // Fetched first, because the node is gone after Remove.
        LPXLISTNODE pNext = pNode->pNext;
        auto* pItem = static_cast<CNewsItem*>(pNode->pData);
        // The comparison is strict: with nDays 7, an item of the 1st is kept on the 8th and freed
        // on the 9th.
        if (CDate(pItem->GetDate().GetValue(), nDays) < date) {
            m_lstArchive.Remove(pNode);
            delete pItem;
        }
        pNode = pNext;
    }
}

int CNewspaperManager::CountUnreadNewsItems() const
{
    int nUnread = 0;
    for (const CNewsItem* pItem : m_lstArchive.Items<CNewsItem>())
        nUnread += pItem->IsRead() ? 0 : 1;
    return nUnread;
}

int CNewspaperManager::GetFolderOfCategory(int nCategory)
{
    const NEWSSENDERROW* pSender = FindNewsSender(nCategory);
    return pSender ? pSender->nMailFolder : -1;
}

int CNewspaperManager::CountFolderItems(int nFolder, bool bAll) const
{
    // Also keeps out -1, which GetFolderOfCategory returns for an unknown sender and which would
    // otherwise match such items.
    if (nFolder < 0 || nFolder >= MAIL_FOLDERS)
        return 0;
    int nCount = 0;
    for (const CNewsItem* pItem : m_lstArchive.Items<CNewsItem>())
        if (GetFolderOfCategory(pItem->GetFiledCategory()) == nFolder && (bAll || pItem->IsRead()))
            ++nCount;
    return nCount;
}

CNewsItem* CNewspaperManager::FindIncoming(uint16_t wType) const
{
    // The search runs to the end on purpose: new items join at the tail, so the last match is the
    // newest.
    CNewsItem* pFound = nullptr;
    for (CNewsItem* pItem : m_lstIncoming.Items<CNewsItem>())
        if (pItem->GetType() == wType)
            pFound = pItem;
    return pFound;
}

// GetSlot gives 0 for a slot out of range, so such a slot with the value 0 matches on type and
// date alone.
CNewsItem* CNewspaperManager::FindIncoming(uint16_t wType, const CDate& date, int nSlot, uint32_t dwValue) const
{
    CNewsItem* pFound = nullptr;
    for (CNewsItem* pItem : m_lstIncoming.Items<CNewsItem>())
        if (pItem->GetType() == wType && pItem->GetDate() == date && pItem->GetSlot(nSlot) == dwValue)
            pFound = pItem;
    return pFound;
}

bool CNewspaperManager::Save(CBinaryWriter& writer) const
{
    return SaveItems(writer, m_lstArchive) && SaveItems(writer, m_lstIncoming);
}

bool CNewspaperManager::Load(CBinaryReader& reader, const CNewsRecordFinder* pFinder)
{
    RemoveAllNewsItems();
    if (LoadItems(reader, m_lstArchive, pFinder) && LoadItems(reader, m_lstIncoming, pFinder))
        return true;
    // If only the incoming list fails, the archive already read is dropped too, so no half-loaded
    // state remains.
    RemoveAllNewsItems();
    return false;
}
