/*
 * Sponsors move through three stages here: an offer list for each type, then a signed place (one
 * for the kit, one for the shirt, a queue for each board slot), then the place in force. The
 * manager owns its SPONSOR objects, and a move hands over the pointer, so a sponsor must leave one
 * holder before it enters the next. DailyStep pays the boards and starts waiting sponsors, while
 * ContractYearElapsed carries kit and shirt contracts from one anniversary event to the next. The
 * offer tables are shared by all managers and also supply the monthly income of computer clubs.
 */
#include "world/money/CSponsorManager.h"

#include <algorithm>
#include <vector>

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/root/CEventsDatabase.h"
#include "platform/Random.h"
#include "world/news/CNewspaperManager.h"
#include "world/root/CRangeTable.h"
#include "world/humans/CSaveGame.h"

namespace {

constexpr int kBands = 10;
// Ids run to 49 and id / 10 picks the column, so 4 is the last money column.
constexpr int kTopColumn = 4;
constexpr int32_t kHighestMoney = 100000000;

// (minimum, maximum) offers by rating band, per sponsor type.
constexpr int kOfferCounts[CSponsorManager::TYPES][kBands][2] = {
    {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}, {2, 6}, {2, 7}, {2, 8}, {3, 9}, {4, 10}},
    {{0, 2}, {0, 4}, {2, 6}, {2, 8}, {2, 10}, {2, 12}, {4, 14}, {4, 16}, {6, 18}, {8, 20}},
    {{0, 4}, {0, 8}, {2, 12}, {2, 16}, {4, 20}, {4, 24}, {8, 28}, {8, 32}, {12, 36}, {16, 40}},
};

// The order has to match the SPONSORFOR_ values, which index this array and s_aTables.
const char* const kTableFiles[CSponsorManager::TYPES] = {"Data\\Tables\\Kit.TXT", "Data\\Tables\\Shirt.TXT",
                                                         "Data\\Tables\\Advert.TXT"};

// Static, so a reload through any manager changes the tables for the others and for computer clubs
// too.
CRangeTable s_aTables[CSponsorManager::TYPES];

// A missing club counts as band 0. The result indexes kOfferCounts directly, so it has to stay
// within 0 to 9.
int BandOf(const CClubDatabase* pClub)
{
    return pClub ? CRangeTable::RatingBand(pClub->GetClubRating()) : 0;
}

// Deletes the sponsors as well as their nodes, so no pointer taken from the list may be used
// afterwards.
void FreeList(CXList& list)
{
    while (!list.IsEmpty())
        delete static_cast<SPONSOR*>(list.RemoveHead());
}

// One byte of id, one of term, two of padding and four of amount make the 8 bytes of
// SPONSOR_BYTES. ReadSponsor has to follow the same layout.
void WriteSponsor(CBinaryWriter& writer, const SPONSOR& sponsor)
{
    writer.WriteU8(sponsor.byId);
    writer.WriteU8(static_cast<uint8_t>(sponsor.nTerm));
    writer.WriteZeros(2);
    writer.WriteU32(sponsor.dwAmount);
}

// Gives a new sponsor that the caller owns, or null when the data ends early or the id is outside
// 1 to 49. Nothing is allocated until both checks have passed.
SPONSOR* ReadSponsor(CBinaryReader& reader)
{
    SPONSOR sponsor;
    uint8_t byTerm = 0;
    if (!reader.ReadU8(sponsor.byId) || !reader.ReadU8(byTerm) || !reader.Skip(2) || !reader.ReadU32(sponsor.dwAmount))
        return nullptr;
    sponsor.nTerm = static_cast<int8_t>(byTerm);
    // An id of 50 or more would pick a money column past the last one.
    if (sponsor.byId < 1 || sponsor.byId > CSponsorManager::HIGHEST_ID)
        return nullptr;
    return new SPONSOR(sponsor);
}

void WriteList(CBinaryWriter& writer, const CXList& list)
{
    writer.WriteU32(static_cast<uint32_t>(list.GetCount()));
    for (const SPONSOR* p : list.Items<SPONSOR>())
        WriteSponsor(writer, *p);
}

// Sponsors read before a failure stay in the list. Load relies on RemoveAll to free them.
bool ReadList(CBinaryReader& reader, CXList& list)
{
    uint32_t dwCount = 0;
    // Ids on an offer list are unique, so a count above the highest id marks damaged data and is
    // refused before anything is allocated.
    if (!reader.ReadU32(dwCount) || dwCount > CSponsorManager::HIGHEST_ID)
        return false;
    for (uint32_t i = 0; i < dwCount; ++i) {
        SPONSOR* p = ReadSponsor(reader);
        if (!p)
            return false;
        list.AddTail(p);
    }
    return true;
}

void WritePlace(CBinaryWriter& writer, const SPONSOR* p)
{
    writer.WriteU8(p ? 1 : 0);
    if (p)
        WriteSponsor(writer, *p);
}

// An absent sponsor leaves p as it was, so the caller must pass a pointer that is already null.
bool ReadPlace(CBinaryReader& reader, SPONSOR*& p)
{
    uint8_t byPresent = 0;
    if (!reader.ReadU8(byPresent) || byPresent > 1)
        return false;
    if (byPresent)
        p = ReadSponsor(reader);
    return byPresent == 0 || p != nullptr;
}

// On success the caller takes over the sponsor and has to put it in another place or delete it.
// False means it was not in this list.
bool TakeOut(CXList& list, SPONSOR* p)
{
    return list.RemoveItem(p);
}

// The next yearly event of the type for the club in its country, or none.
const CEventsDatabase* NextContractEvent(const CClubDatabase* pClub, uint8_t byType)
{
    const CCountryDatabase* pCountry = pClub ? pClub->GetCountry() : nullptr;
    return pCountry ? pCountry->FindEvent(byType, pClub->GetID()) : nullptr;
}

// The day is ignored, because projections are made for whole months.
bool FallsIn(const CDate& date, int nMonth, int nYear)
{
    return date.GetMonth() == nMonth && date.GetYear() == nYear;
}

}  // namespace

CSponsorManager::CSponsorManager(CSaveGame* pSaveGame) : m_pSaveGame(pSaveGame)
{
    LoadTables();
}

bool CSponsorManager::LoadTables()
{
    bool bAll = true;
    // Read stands before bAll in the condition, so a refused table does not keep the later ones
    // from being read.
    for (int t = 0; t < TYPES; ++t)
        bAll = s_aTables[t].Read(kTableFiles[t], kBands, 2, 0, kHighestMoney) && bAll;
    return bAll;
}

// A type out of range is brought to the nearest valid one: -1 gives the kit table and 7 the board
// table.
const CRangeTable& CSponsorManager::GetTable(int nType)
{
    return s_aTables[std::clamp(nType, 0, TYPES - 1)];
}

void CSponsorManager::RemoveAll()
{
    for (CXList& list : m_alstOffers)
        FreeList(list);
    for (CXList& list : m_alstBoardQueues)
        FreeList(list);
    // The pointers are set to null after the delete, because Load and ResetOffers go on using the
    // manager after this call and the destructor runs it once more.
    for (SPONSOR** pp : {&m_pAcceptedKit, &m_pAcceptedShirt, &m_pCurrentShirt, &m_pCurrentKit}) {
        delete *pp;
        *pp = nullptr;
    }
    for (SPONSOR*& p : m_apCurrentBoards) {
        delete p;
        p = nullptr;
    }
}

// The order of the parts is the format of the section, and Load has to read them in exactly this
// order. No tag separates them.
bool CSponsorManager::Save(CBinaryWriter& writer) const
{
    for (const CXList& list : m_alstOffers)
        WriteList(writer, list);
    WritePlace(writer, m_pAcceptedKit);
    WritePlace(writer, m_pAcceptedShirt);
    for (const CXList& list : m_alstBoardQueues)
        WriteList(writer, list);
    WritePlace(writer, m_pCurrentKit);
    WritePlace(writer, m_pCurrentShirt);
    for (const SPONSOR* p : m_apCurrentBoards)
        WritePlace(writer, p);
    return !writer.Failed();
}

bool CSponsorManager::Load(CBinaryReader& reader)
{
    // The readers append to lists and write over pointers, so old sponsors would be mixed in or
    // leaked without this.
    RemoveAll();
    // Once bOk is false the && chains stop further reading, so a damaged part is not followed by
    // reads from a wrong position.
    bool bOk = true;
    for (CXList& list : m_alstOffers)
        bOk = bOk && ReadList(reader, list);
    bOk = bOk && ReadPlace(reader, m_pAcceptedKit) && ReadPlace(reader, m_pAcceptedShirt);
    for (CXList& list : m_alstBoardQueues)
        bOk = bOk && ReadList(reader, list);
    bOk = bOk && ReadPlace(reader, m_pCurrentKit) && ReadPlace(reader, m_pCurrentShirt);
    for (SPONSOR*& p : m_apCurrentBoards)
        bOk = bOk && ReadPlace(reader, p);
    if (!bOk) {
        DebugLog(0, "[CSponsorManager::Load] The sponsors are cut short or damaged");
        RemoveAll();
    }
    return bOk;
}

CClubDatabase* CSponsorManager::GetClub() const
{
    return m_pSaveGame ? m_pSaveGame->GetClub() : nullptr;
}

int CSponsorManager::GetRatingBand() const
{
    return BandOf(GetClub());
}

// Makes a fresh random draw at each call, so two calls may differ. A kit in band 9 has the pair 4
// and 10: rand() % 6 + 4 gives 4 to 9.
int CSponsorManager::GetNewSponsorsAvailable(int nType) const
{
    if (nType < 0 || nType >= TYPES) {
        DebugLog(1, "[CSponsorManager::GetNewSponsorsAvailable] Unhandled SPONSORFOR_?");
        return 0;
    }
    const int* pCounts = kOfferCounts[nType][GetRatingBand()];
    // An equal pair would make the modulus below zero.
    if (pCounts[0] == pCounts[1])
        return pCounts[0];
    return plat::rand() % (pCounts[1] - pCounts[0]) + pCounts[0];
}

// Tops the list up to the number drawn instead of adding that many. With 4 kits on offer and a
// draw of 6, two are added; with a draw of 3, none.
void CSponsorManager::GenerateOffers(int nType)
{
    if (nType < 0 || nType >= TYPES)
        return;
    const int nBand = GetRatingBand();
    int nWanted = std::min(GetNewSponsorsAvailable(nType), HIGHEST_ID);
    std::vector<uint8_t> pool;
    for (int id = 1; id <= HIGHEST_ID; ++id)
        pool.push_back(static_cast<uint8_t>(id));
    // An id already on offer is never offered twice.
    for (const SPONSOR* p : m_alstOffers[nType].Items<SPONSOR>()) {
        const auto it = std::find(pool.begin(), pool.end(), p->byId);
        if (it != pool.end())
            pool.erase(it);
        --nWanted;
    }
    const CRangeTable& table = GetTable(nType);
    for (; nWanted > 0 && !pool.empty(); --nWanted) {
        const size_t k = static_cast<size_t>(plat::rand()) % pool.size();
        auto* p = new SPONSOR;
        p->byId = pool[k];
        // Taking the id out of the pool keeps the new offers distinct from one another.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
        // Ids 1 to 9 use column 0 and 40 to 49 column 4. Row 1 of the band holds the term and row
        // 0 the money.
        const int nColumn = p->byId / 10;
        // The term is stored in a signed byte, so a larger draw stops at 127 instead of turning
        // negative.
        p->nTerm = static_cast<int8_t>(std::clamp(CRangeTable::Draw(table.Get(nBand, 1, nColumn)), 0, 127));
        p->dwAmount = static_cast<uint32_t>(CDatabaseHandler::RoundMoneyValue(CRangeTable::Draw(table.Get(nBand, 0, nColumn))));
        m_alstOffers[nType].AddTail(p);
    }
}

// Clears signed, queued and current sponsors too, not just the offers. RenewOffers is the call
// that keeps them.
void CSponsorManager::ResetOffers()
{
    RemoveAll();
    for (int t = 0; t < TYPES; ++t)
        GenerateOffers(t);
}

void CSponsorManager::AcceptSponsorOffer(SPONSOR* pSponsor, int nType, int nSlot)
{
    // Taking the sponsor out also proves that it is on offer. A pointer from elsewhere changes
    // nothing.
    if (nType < 0 || nType >= TYPES || m_alstOffers[nType].IsEmpty() || !TakeOut(m_alstOffers[nType], pSponsor))
        return;
    if (nType == SPONSORFOR_KIT) {
        // A sponsor signed earlier but not yet started is freed here and does not return to the
        // offers.
        delete m_pAcceptedKit;
        m_pAcceptedKit = pSponsor;
    }
    else if (nType == SPONSORFOR_SHIRT) {
        delete m_pAcceptedShirt;
        m_pAcceptedShirt = pSponsor;
    }
    else if (nSlot >= 0 && nSlot < BOARD_SLOTS)
        m_alstBoardQueues[nSlot].AddTail(pSponsor);
    else
        m_alstOffers[nType].AddTail(pSponsor);  // no slot to put it in: it stays on offer
}

// Undoes a signing by moving the sponsor back to the end of the offers. A sponsor already in force
// matches none of the places searched, so it stays.
void CSponsorManager::CancelSponsor(SPONSOR* pSponsor, int nType, int nSlot)
{
    if (!pSponsor || nType < 0 || nType >= TYPES)
        return;
    bool bTaken = false;
    if (nType == SPONSORFOR_KIT && m_pAcceptedKit == pSponsor) {
        m_pAcceptedKit = nullptr;
        bTaken = true;
    }
    else if (nType == SPONSORFOR_SHIRT && m_pAcceptedShirt == pSponsor) {
        m_pAcceptedShirt = nullptr;
        bTaken = true;
    }
    else if (nType == SPONSORFOR_BOARD && nSlot >= 0 && nSlot < BOARD_SLOTS)
        bTaken = TakeOut(m_alstBoardQueues[nSlot], pSponsor);
    // Adding a sponsor that was not taken out would leave it with two owners and later delete it
    // twice.
    if (bTaken)
        m_alstOffers[nType].AddTail(pSponsor);
}

// Swaps an offered sponsor with a signed or queued one. The two may come in either order, since
// the one found among the offers is the incoming one. Every check comes before the first change,
// so a refused swap leaves both places as they were.
void CSponsorManager::ReplaceSponsor(int nType, int nSlot, SPONSOR* pA, SPONSOR* pB)
{
    if (nType < 0 || nType >= TYPES || !pA || !pB)
        return;
    CXList& offers = m_alstOffers[nType];
    SPONSOR* pIncoming = offers.Find(pA) ? pA : offers.Find(pB) ? pB : nullptr;
    if (!pIncoming)
        return;
    SPONSOR* pOutgoing = pIncoming == pA ? pB : pA;
    SPONSOR** ppPlace = nType == SPONSORFOR_KIT ? &m_pAcceptedKit : nType == SPONSORFOR_SHIRT ? &m_pAcceptedShirt : nullptr;
    if (ppPlace) {
        if (*ppPlace != pOutgoing)
            return;
        *ppPlace = pIncoming;
    }
    else {
        if (nSlot < 0 || nSlot >= BOARD_SLOTS)
            return;
        LPXLISTNODE pNode = m_alstBoardQueues[nSlot].Find(pOutgoing);
        if (!pNode)
            return;
        // Changing the node's data keeps the queue position, so the newcomer starts when the old
        // sponsor would have.
        pNode->pData = pIncoming;
    }
    // This Find still succeeds, because the offer node has kept the incoming sponsor up to now.
    offers.Find(pIncoming)->pData = pOutgoing;
}

void CSponsorManager::FillEmptySponsorPlaces()
{
    auto takeHead = [this](int nType) {
        return m_alstOffers[nType].IsEmpty() ? nullptr : static_cast<SPONSOR*>(m_alstOffers[nType].RemoveHead());
    };
    if (!m_pAcceptedKit)
        m_pAcceptedKit = takeHead(SPONSORFOR_KIT);
    if (!m_pAcceptedShirt)
        m_pAcceptedShirt = takeHead(SPONSORFOR_SHIRT);
    // Queues are filled one after another, not in turn: seven offers and empty queues give 3, 3, 1
    // and then none.
    for (CXList& queue : m_alstBoardQueues)
        while (queue.GetCount() < QUEUE_PLACES && !m_alstOffers[SPONSORFOR_BOARD].IsEmpty())
            queue.AddTail(takeHead(SPONSORFOR_BOARD));
}

// Gives 2 while a slot stands empty and 3 when the six are taken. RenewOffers tests for the 2.
int CSponsorManager::GetBoardState() const
{
    for (const SPONSOR* p : m_apCurrentBoards)
        if (!p)
            return 2;
    return 3;
}

// A place counts as empty when nobody is in force and nobody waits for it, and an offer of that
// type must exist to fill it.
bool CSponsorManager::CanFillEmptyPlace() const
{
    if (!m_pCurrentKit && !m_pAcceptedKit && !m_alstOffers[SPONSORFOR_KIT].IsEmpty())
        return true;
    if (!m_pCurrentShirt && !m_pAcceptedShirt && !m_alstOffers[SPONSORFOR_SHIRT].IsEmpty())
        return true;
    if (m_alstOffers[SPONSORFOR_BOARD].IsEmpty())
        return false;
    for (int s = 0; s < BOARD_SLOTS; ++s)
        if (!m_apCurrentBoards[s] && m_alstBoardQueues[s].IsEmpty())
            return true;
    return false;
}

int32_t CSponsorManager::GetProjectedIncoming(int nType, int nMonth, int nYear) const
{
    // Boards do not depend on the month asked for: the figure is one payment from each board in
    // place, without the queues.
    if (nType == SPONSORFOR_BOARD) {
        int64_t nSum = 0;
        for (const SPONSOR* p : m_apCurrentBoards)
            if (p)
                nSum += p->dwAmount;
        return static_cast<int32_t>(std::min<int64_t>(nSum, INT32_MAX));
    }
    if (nType != SPONSORFOR_KIT && nType != SPONSORFOR_SHIRT) {
        DebugLog(1, "[CSponsorManager::GetProjectedIncoming] Unknown Type!");
        return 0;
    }
    const SPONSOR* pCurrent = nType == SPONSORFOR_KIT ? m_pCurrentKit : m_pCurrentShirt;
    const SPONSOR* pAccepted = nType == SPONSORFOR_KIT ? m_pAcceptedKit : m_pAcceptedShirt;
    const CClubDatabase* pClub = GetClub();
    // With nothing in force, the signed sponsor starts and pays at the next daily step, so its
    // money belongs to the current game month.
    if (!pCurrent) {
        const CDatabaseHandler* pHandler = CClubDatabase::m_pDatabaseHandler;
        return pAccepted && pHandler && FallsIn(pHandler->GetGameDate(), nMonth, nYear)
                   ? static_cast<int32_t>(pAccepted->dwAmount)
                   : 0;
    }
    // The sponsor that pays at the contract's next anniversary: the current
    // one while years are left, else the one signed to follow it.
    const SPONSOR* pPaying = pCurrent->nTerm > 1 ? pCurrent : pAccepted;
    const CEventsDatabase* pEvent =
        NextContractEvent(pClub, nType == SPONSORFOR_KIT ? EVENT_KIT_YEAR : EVENT_SHIRT_YEAR);
    if (!pPaying || !pEvent || !FallsIn(pEvent->GetDate(), nMonth, nYear))
        return 0;
    return static_cast<int32_t>(pPaying->dwAmount);
}

// The parameter is the event type: 1 for the shirt, 2 for the kit. Other values bind to the kit
// for a moment but are turned away before anything changes.
void CSponsorManager::ContractYearElapsed(uint32_t dwParameter)
{
    SPONSOR*& pCurrent = dwParameter == 1 ? m_pCurrentShirt : m_pCurrentKit;
    if ((dwParameter != 1 && dwParameter != 2) || !pCurrent)
        return;
    // A term of 3 pays at the start and on two anniversaries as it falls to 2 and 1. The third
    // anniversary brings it to 0 and ends the contract unpaid.
    if (--pCurrent->nTerm > 0) {
        CClubDatabase* pClub = GetClub();
        CDatabaseHandler* pHandler = CClubDatabase::m_pDatabaseHandler;
        // Each year of the term pays its amount: the first as the contract
        // starts, the others on the anniversaries the projection counts on.
        if (pClub)
            pClub->AddFinanceTransaction(dwParameter == 1 ? CATEGORY_SHIRT : CATEGORY_KIT,
                                         static_cast<int32_t>(pCurrent->dwAmount), 0);
        // Each anniversary books the next one. Without the new event the contract would neither
        // pay again nor end.
        if (pClub && pClub->GetCountry() && pHandler) {
            CDate next = pHandler->GetGameDate();
            next.SetYear(next.GetYear() + 1);
            pClub->GetCountry()->AddEvent(static_cast<uint8_t>(dwParameter), next, pClub->GetID());
        }
        return;
    }
    // The emptied place lets DailyStep start the signed sponsor, if there is one.
    delete pCurrent;
    pCurrent = nullptr;
}

// Moves a signed sponsor into force, pays the first year and books the first anniversary. While a
// contract runs, the signed one keeps waiting.
void CSponsorManager::StartContract(SPONSOR*& pCurrent, SPONSOR*& pAccepted, int nCategory, uint8_t byEvent)
{
    if (pCurrent || !pAccepted)
        return;
    pCurrent = pAccepted;
    pAccepted = nullptr;
    CClubDatabase* pClub = GetClub();
    if (!pClub)
        return;
    pClub->AddFinanceTransaction(nCategory, static_cast<int32_t>(pCurrent->dwAmount), 0);
    CDatabaseHandler* pHandler = CClubDatabase::m_pDatabaseHandler;
    if (pClub->GetCountry() && pHandler) {
        CDate next = pHandler->GetGameDate();
        next.SetYear(next.GetYear() + 1);
        pClub->GetCountry()->AddEvent(byEvent, next, pClub->GetID());
    }
}

// The order matters: delegated places are filled first, then boards in place pay, and only then do
// waiting sponsors move up.
void CSponsorManager::DailyStep()
{
    CClubDatabase* pClub = GetClub();
    if (!pClub)
        return;
    if (m_pSaveGame->GetDelegation(4) != 0)
        FillEmptySponsorPlaces();
    for (SPONSOR*& p : m_apCurrentBoards) {
        if (!p)
            continue;
        --p->nTerm;
        pClub->AddFinanceTransaction(CATEGORY_BOARDS, static_cast<int32_t>(p->dwAmount), 0);
        // A board with a term of 1 pays today and leaves its slot free today.
        if (p->nTerm < 1) {
            delete p;
            p = nullptr;
        }
    }
    // Runs after the payments, so a board moved up now makes its first payment at the next step.
    for (int s = 0; s < BOARD_SLOTS; ++s)
        if (!m_apCurrentBoards[s] && !m_alstBoardQueues[s].IsEmpty())
            m_apCurrentBoards[s] = static_cast<SPONSOR*>(m_alstBoardQueues[s].RemoveHead());
    StartContract(m_pCurrentKit, m_pAcceptedKit, CATEGORY_KIT, EVENT_KIT_YEAR);
    StartContract(m_pCurrentShirt, m_pAcceptedShirt, CATEGORY_SHIRT, EVENT_SHIRT_YEAR);
}

void CSponsorManager::RenewOffers()
{
    const CClubDatabase* pClub = GetClub();
    const ID_STAFF idStaff = pClub ? pClub->m_awStaffSlots[3][0] : 0;
    if (m_pSaveGame && m_pSaveGame->GetDelegation(4) != 1 && idStaff != 0) {
        // In SPONSORFOR_ order, since the index goes into the news item as its subtype. A signed
        // sponsor that has not started still counts as an empty place.
        const bool abEmpty[TYPES] = {m_pCurrentKit == nullptr, m_pCurrentShirt == nullptr, GetBoardState() == 2};
        for (int t = 0; t < TYPES; ++t)
            if (abEmpty[t])
                if (CNewsItem* pItem = m_pSaveGame->PostNews(NEWS_SPONSOR_PLACE_EMPTY)) {
                    pItem->SetSlot(NEWS_SLOT_SUBTYPE, static_cast<uint32_t>(t));
                    pItem->SetSlot(NEWS_SLOT_STAFF, idStaff);
                }
    }
    // Runs whether or not news was posted, and tops up what is left on offer.
    for (int t = 0; t < TYPES; ++t)
        GenerateOffers(t);
}

CSponsorManager::COMPUTERSPONSORS CSponsorManager::GetComputerClubSponsorIncome(const CClubDatabase& club)
{
    // This is static and may be called before any manager has loaded the tables.
    if (!s_aTables[0].IsLoaded())
        LoadTables();
    const int nBand = BandOf(&club);
    COMPUTERSPONSORS month;
    // The top column's highest yearly amount is spread over twelve months: 1,200,000 gives
    // 100,000.
    month.nKit = GetTable(SPONSORFOR_KIT).Get(nBand, 0, kTopColumn).nMax / 12;
    month.nShirt = GetTable(SPONSORFOR_SHIRT).Get(nBand, 0, kTopColumn).nMax / 12;
    // Counts six boards and multiplies before dividing, which loses less: 1,000 gives 500, where
    // 1,000 / 12 * 6 would give 498.
    month.nBoards = static_cast<int32_t>(GetTable(SPONSORFOR_BOARD).Get(nBand, 0, kTopColumn).nMax * 6LL / 12);
    return month;
}

void CSponsorManager::AddComputerClubSponsorIncome(CClubDatabase* pClub)
{
    if (!pClub)
        return;
    const COMPUTERSPONSORS month = GetComputerClubSponsorIncome(*pClub);
    pClub->AddFinanceTransaction(CATEGORY_KIT, month.nKit, 0);
    pClub->AddFinanceTransaction(CATEGORY_SHIRT, month.nShirt, 0);
    pClub->AddFinanceTransaction(CATEGORY_BOARDS, month.nBoards, 0);
}
