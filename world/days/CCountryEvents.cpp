// The country's scheduled events: finding, removing and sorting them, and
// running the day's events by type.
#include "world/countries/CCountryDatabase.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/root/CEventsDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/clubs/ClubPayments.h"
#include "world/grounds/CComponentScheduleDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CScoutManager.h"
#include "world/money/CSponsorManager.h"
#include "world/humans/CTrainingManager.h"
#include "world/days/CFriendlyBook.h"
#include "world/humans/CHumanSlots.h"
#include "world/markets/CMarketBook.h"

// Keeps a country's dated events in one linked list and runs those that have come due. ListEvent
// and UnlistEvent change the list together with its date index, its key table and its counters per
// type, so the four agree; IndexEventDates rebuilds the last three from the list. DoSpecialEvent
// takes due events off the head, hands each by its type to a helper and then unlists and deletes
// it, which relies on the list being in date order. The helpers read an event's data ID as a club,
// player, schedule, camp or other record, as its type demands. m_pCurrentEvent is set only while
// an event's work runs.
CEventsDatabase* CCountryDatabase::m_pCurrentEvent = nullptr;

namespace {

// Finance categories of building payments, by the component's main type.
constexpr int kBuildingFinanceCategory[3] = {50, 51, 52};
// Finance category under which PayTrainingCamp books the price.
constexpr int kTrainingCampCategory = 74;
// Notices of a blocked period come this many days ahead.
constexpr int kNoticeDays = 14;
// Newspaper story number used by AnnounceGroundBuilding.
constexpr uint16_t kStoryGroundBuilding = 296;
// Both data blocks compared by IsUnchangedBuild must hold at least this many bytes, because the
// comparison checks no lengths.
constexpr int kComparedBuildBytes = 4;

// Events of a human club's record: a year of its shirt or kit sponsorship;
// any other kind, or a club no human runs, is logged and changes nothing.
void RunHumanManagerEvent(const CEventsDatabase& event)
{
    // A year of a human club's shirt (1) or kit (2) sponsorship has passed.
    if (event.GetType() == 1 || event.GetType() == 2) {
        CDatabaseHandler* pHandler = CCountryDatabase::m_pDatabaseHandler;
        CClubDatabase* pClub = pHandler ? pHandler->GetClubFromID(static_cast<ID_CLUB>(event.GetDataID())) : nullptr;
        if (CSaveGame* pHuman = pClub ? pHandler->GetSaveGameForClub(pClub) : nullptr) {
            // The event type goes on as the kind of sponsorship, so types 1 and 2 must keep
            // matching the sponsor manager's numbering.
            pHuman->GetSponsors().ContractYearElapsed(event.GetType());
            return;
        }
    }
    // Type 0 ends here, as do types 1 and 2 when the club is not found or no human runs it.
    DebugLog(2, "[CCountryDatabase::RunHumanManagerEvent] Event %d for club %u: no human manager record", event.GetType(),
             event.GetDataID());
}

// Offers, listings and loans: the database root's markets run them.
void RunMarketEvent(CEventsDatabase* pEvent)
{
    CDatabaseHandler* pHandler = CCountryDatabase::m_pDatabaseHandler;
    // The market answers whether it ran the event. A refusal is only logged: DoSpecialEvent still
    // deletes the event, so it is not tried again.
    if (!pHandler || !pHandler->Markets().Negotiations().RunMarketEvent(pEvent))
        DebugLog(1, "[CCountryDatabase::RunMarketEvent] Event %d for offer or player %u was not run",
                 pEvent->GetType(), pEvent->GetDataID());
}

// Recovery, the work-permit review and the start of a ban are the player's
// own; the offers that come due wait for the transfer market.
void RunPlayerEvent(const CEventsDatabase& event)
{
    const uint8_t byType = event.GetType();
    if (byType == 27 || byType == 28 || byType == 29) {
        CDatabaseHandler* pHandler = CCountryDatabase::m_pDatabaseHandler;
        // The data ID is tried as a player's first, and as a youth's only when no player has it.
        CPlayerDatabase* pPlayer = pHandler ? pHandler->GetPlayerFromID(event.GetDataID()) : nullptr;
        // A youth's injury ends by the same event.
        if (!pPlayer && pHandler)
            if (CYouthDatabase* pYouth = pHandler->GetYouthFromID(event.GetDataID())) {
                pYouth->OnEvent(byType);
                return;
            }
        if (!pPlayer) {
            DebugLog(1, "[CCountryDatabase::RunPlayerEvent] Event %d names player %u who cannot be found", byType,
                     event.GetDataID());
            return;
        }
        // The player is given the date of the event itself, which can lie before the day being run
        // when the event is overdue.
        pPlayer->OnEvent(byType, event.GetDate());
        return;
    }
    DebugLog(2, "[CCountryDatabase::RunPlayerEvent] Event %d for player %u: no player event handling",
             event.GetType(), event.GetDataID());
}

// The end of a club's search for a manager.
void RunClubReviewEvent(const CEventsDatabase& event)
{
    DebugLog(2, "[CCountryDatabase::RunClubReviewEvent] Event 45 for club %u: the search ends", event.GetDataID());
    CDatabaseHandler* pHandler = CCountryDatabase::m_pDatabaseHandler;
    if (CClubDatabase* pClub = pHandler ? pHandler->GetClubFromID(static_cast<ID_CLUB>(event.GetDataID())) : nullptr)
        pClub->OnManagerSearchEvent();
    else
        DebugLog(1, "[CCountryDatabase::RunClubReviewEvent] Club %u of a search cannot be found", event.GetDataID());
}

// A scout's query comes due: his human's scouts report on it.
void ProcessScoutCompleteEvent(const CEventsDatabase& event)
{
    CDatabaseHandler* pHandler = CCountryDatabase::m_pDatabaseHandler;
    CSaveGame* pHuman = nullptr;
    // The lookup goes through the humans and also fills in whose query it is; both results are
    // needed, since the report is made by that human's scout manager.
    CScoutPlayerQuery* pQuery = pHandler ? pHandler->Humans().GetScoutQueryFromID(event.GetDataID(), &pHuman) : nullptr;
    if (!pQuery || !pHuman) {
        DebugLog(1, "[CCountryDatabase::ProcessScoutCompleteEvent] Could not find the scout player query to process!");
        return;
    }
    pHuman->GetScoutManager().CompleteScoutQuery(pQuery);
}

// A booked training camp is paid on the day it begins. A camp called off
// before then took its events with it; one removed since is no longer found
// and costs nothing.
void PayTrainingCamp(const CEventsDatabase& event)
{
    CDatabaseHandler* pHandler = CCountryDatabase::m_pDatabaseHandler;
    CSaveGame* pHuman = nullptr;
    const TRAININGCAMP* pCamp =
        pHandler ? pHandler->Humans().GetTrainingCampFromID(event.GetDataID(), &pHuman) : nullptr;
    // The human must still have a club, because the price is booked to the club and not to the
    // human.
    if (!pCamp || !pHuman || !pHuman->GetClub()) {
        DebugLog(1, "[CCountryDatabase::PayTrainingCamp] Could not find the training camp %u to pay for",
                 event.GetDataID());
        return;
    }
    const uint32_t dwPrice = pCamp->GetPrice();
    // The price is capped before the sign is turned, so the cast cannot overflow: a price of
    // 4,000,000,000 is booked as -2,147,483,647, and one of 30,000 as -30,000.
    BookClubMoney(pHuman->GetClub(), -static_cast<int32_t>(std::min<uint32_t>(dwPrice, INT32_MAX)),
                  kTrainingCampCategory);
}

// The data ID names a request in the friendly book, which does the answering. Without a database
// handler the event passes with no effect and no log line.
void RunFixtureAcceptanceEvent(const CEventsDatabase& event)
{
    if (CDatabaseHandler* pHandler = CCountryDatabase::m_pDatabaseHandler)
        pHandler->Friendlies().AnswerRequest(event.GetDataID());
}

// Every human hears two weeks ahead that a blocked period starts (262) or
// ends (263), with the day it does.
void RunBlockedPeriodNotice(const CEventsDatabase& event)
{
    CDatabaseHandler* pHandler = CCountryDatabase::m_pDatabaseHandler;
    if (!pHandler)
        return;
    const NEWSTYPE eNews =
        event.GetType() == EVENT_BLOCKED_PERIOD_START_NOTICE ? NEWS_BLOCKED_PERIOD_STARTS : NEWS_BLOCKED_PERIOD_ENDS;
    // Undoes the shift made by ScheduleBlockedPeriodEvents: a notice dated the 6th tells of the
    // 20th. Both places must use kNoticeDays, or the news would name a wrong day.
    const CDate day(event.GetDate().GetValue(), kNoticeDays);
    int nTold = 0;
    for (int nSlot = 0; nSlot < HUMAN_SLOTS; ++nSlot)
        if (CSaveGame* pHuman = pHandler->GetHumanSlot(nSlot)) {
            CNewsItem* pNews = pHuman->PostNews(eNews, pHuman->GetClub());
            // For these notices the data ID is the identifier of the country that scheduled them.
            pNews->SetSlot(NEWS_SLOT_COUNTRY, event.GetDataID());
            pNews->SetSlot(NEWS_SLOT_RECORD_A, day.GetValue());
            ++nTold;
        }
    DebugLog(2, "[CCountryDatabase::RunBlockedPeriodNotice] Event %d told %d humans", event.GetType(), nTold);
}

}  // namespace

// ---- the list ----

namespace {

// Packs type and data ID into one number, the type above bit 31 and the ID below, so two different
// pairs cannot share a key. Type 27 with ID 5 gives 27 x 4294967296 + 5 = 115964116997. The type
// is widened before the shift, since a 32-bit value cannot be shifted by 32.
uint64_t EventKey(uint8_t byType, uint32_t dwDataID) { return static_cast<uint64_t>(byType) << 32 | dwDataID; }

}  // namespace

// Puts an event into the list and all its indexes. With bInDateOrder the place comes from the date
// index: in a list dated 10, 10, 12 a new 10 goes before the 12, behind the two older ones.
// Without it the event goes to the tail whatever its date, so the list stays sorted only if no
// listed date is later; otherwise SortEvents has to follow before the events are run.
void CCountryDatabase::ListEvent(CEventsDatabase* pEvent, bool bInDateOrder)
{
    const uint32_t dwDate = pEvent->GetDate().GetValue();
    // Before the first event of a later date.
    const auto later = bInDateOrder ? m_EventNodesByDate.upper_bound(dwDate) : m_EventNodesByDate.end();
    LPXLISTNODE pNode = later != m_EventNodesByDate.end() ? m_lstEvents.InsertBefore(later->second, pEvent)
                                                          : m_lstEvents.AddTail(pEvent);
    // After the others of its date, where the search above ended (or at the
    // end, where an append is tried first): no second walk down the tree.
    m_EventNodesByDate.emplace_hint(later, dwDate, pNode);
    CEventKeyTable::Entry& entry = m_EventsByKey.Add(EventKey(pEvent->GetType(), pEvent->GetDataID()));
    // pOnly names a node only while the key has exactly one event. A second event of the same type
    // and ID clears it, and FindEvent then has to search the list.
    entry.pOnly = entry.nCount == 1 ? pNode : nullptr;
    ++m_anEventsOfType[pEvent->GetType()];
}

// Takes a node out of the list and every index but does not delete the event, which stays with the
// caller. The event must still be alive here and have the type and data ID it was listed with,
// because its key is worked out from them again.
void CCountryDatabase::UnlistEvent(LPXLISTNODE pNode)
{
    const auto* pEvent = static_cast<const CEventsDatabase*>(pNode->pData);
    if (CEventKeyTable::Entry* pKey = m_EventsByKey.Find(EventKey(pEvent->GetType(), pEvent->GetDataID()))) {
        --m_anEventsOfType[pEvent->GetType()];
        // Of two or more, the one left is found by the next search.
        if (pKey->nCount == 1)
            m_EventsByKey.Remove(pKey);
        else {
            --pKey->nCount;
            pKey->pOnly = nullptr;
        }
    }
    // Several events can share a date, so the entry is picked out by its node and not by the date
    // alone.
    auto [first, last] = m_EventNodesByDate.equal_range(pEvent->GetDate().GetValue());
    auto entry = std::find_if(first, last, [pNode](const auto& e) { return e.second == pNode; });
    if (entry == last)  // its date was changed while listed
        entry = std::find_if(m_EventNodesByDate.begin(), m_EventNodesByDate.end(),
                             [pNode](const auto& e) { return e.second == pNode; });
    if (entry != m_EventNodesByDate.end())
        m_EventNodesByDate.erase(entry);
    // The node goes last, because the steps above read the event through it and compare index
    // entries with it.
    m_lstEvents.Remove(pNode);
}

// Builds the date index, key table and type counters afresh from the list. It is needed whenever
// the list was changed without ListEvent or UnlistEvent, since the indexes would otherwise point
// at nodes that are gone. The list itself is not reordered.
void CCountryDatabase::IndexEventDates()
{
    m_EventNodesByDate.clear();
    m_EventsByKey.Clear();
    m_anEventsOfType.fill(0);
    for (LPXLISTNODE pNode = m_lstEvents.GetHead(); pNode; pNode = pNode->pNext) {
        const auto* pEvent = static_cast<const CEventsDatabase*>(pNode->pData);
        // Entries of equal date are added behind one another, so walking the list from its head
        // keeps their order in the index too.
        m_EventNodesByDate.emplace(pEvent->GetDate().GetValue(), pNode);
        CEventKeyTable::Entry& entry = m_EventsByKey.Add(EventKey(pEvent->GetType(), pEvent->GetDataID()));
        entry.pOnly = entry.nCount == 1 ? pNode : nullptr;
        ++m_anEventsOfType[pEvent->GetType()];
    }
}

// Unlists the event without deleting it, so the caller still owns it afterwards. A null pointer or
// an event that is not listed gives false and a log line. The pointer must be to a living event,
// as its type and data ID are read before it is looked up.
bool CCountryDatabase::RemoveEvent(CEventsDatabase* pEvent)
{
    LPXLISTNODE pNode = nullptr;
    if (pEvent) {
        const CEventKeyTable::Entry* pKey = m_EventsByKey.Find(EventKey(pEvent->GetType(), pEvent->GetDataID()));
        // The remembered node serves only if it holds this very event: another one with the same
        // type and ID would give the same key. Otherwise the list is searched by pointer.
        if (pKey && pKey->pOnly && pKey->pOnly->pData == pEvent)
            pNode = pKey->pOnly;
        else
            pNode = m_lstEvents.Find(pEvent);
    }
    if (!pNode) {
        DebugLog(1, "[CCountryDatabase::RemoveEvent] Could not find the event to remove!");
        return false;
    }
    UnlistEvent(pNode);
    return true;
}

// Finds an event by type and data ID and, if asked, its node; ppNode is set to null when there is
// none. If several match, the first in the list is returned, which is the earliest while the list
// is in date order. The event stays listed and is not the caller's to delete.
CEventsDatabase* CCountryDatabase::FindEvent(uint8_t byType, uint32_t dwDataID, LPXLISTNODE* ppNode) const
{
    // The counter settles the common case of a type with no events at all without a lookup in the
    // key table.
    CEventKeyTable::Entry* pKey = m_anEventsOfType[byType] != 0 ? m_EventsByKey.Find(EventKey(byType, dwDataID)) : nullptr;
    if (!pKey) {
        if (ppNode)
            *ppNode = nullptr;
        return nullptr;
    }
    CEventKeyTable::Entry& entry = *pKey;
    if (entry.pOnly) {
        if (ppNode)
            *ppNode = entry.pOnly;
        return static_cast<CEventsDatabase*>(entry.pOnly->pData);
    }
    // Reached when the key has several events, or when UnlistEvent has left one of them without
    // noting which.
    LPXLISTNODE pNode = nullptr;
    CEventsDatabase* pFound = m_lstEvents.FindItem<CEventsDatabase>(
        [&](const CEventsDatabase* p) { return p->GetType() == byType && p->GetDataID() == dwDataID; }, &pNode);
    // With a single event left, its node is remembered, so the next call for this key needs no
    // walk. A key with more events must stay unset.
    if (entry.nCount == 1)
        entry.pOnly = pNode;
    if (ppNode)
        *ppNode = pNode;
    return pFound;
}

// Puts the whole list into date order by emptying it, sorting the pointers and appending them
// again. The events themselves are neither copied nor deleted, but node pointers held from before
// the call are no longer valid.
void CCountryDatabase::SortEvents()
{
    // Stable, so that events of one date keep the order they were added in.
    std::vector<CEventsDatabase*> events;
    while (!m_lstEvents.IsEmpty())
        events.push_back(static_cast<CEventsDatabase*>(m_lstEvents.RemoveHead()));
    std::stable_sort(events.begin(), events.end(),
                     [](const CEventsDatabase* a, const CEventsDatabase* b) { return a->GetDate() < b->GetDate(); });
    for (CEventsDatabase* pEvent : events)
        m_lstEvents.AddTail(pEvent);
    // The old indexes still name the nodes taken out above, so they must be rebuilt before
    // anything is looked up.
    IndexEventDates();
}

// Adds four events for each calendar period: its start, its end and a notice 14 days ahead of
// each. A period starting on the 20th gets its start notice on the 6th. The start event stands for
// all four: if one with that date and this country is still listed, the period is skipped, so a
// repeated call does not double it.
void CCountryDatabase::ScheduleBlockedPeriodEvents()
{
    for (int i = 0; i < m_nCalendarPeriods; ++i) {
        const CDate start = m_pCalendarStart[i];
        const CDate end = m_pCalendarEnd[i];
        // A period lacking either date is left out entirely, not scheduled by half.
        if (!start.IsValid() || !end.IsValid())
            continue;
        bool bScheduled = false;
        for (const CEventsDatabase* pEvent : m_lstEvents.Items<CEventsDatabase>())
            if (pEvent->GetType() == EVENT_BLOCKED_PERIOD_START && pEvent->GetDate() == start &&
                pEvent->GetDataID() == m_byID)
                bScheduled = true;
        if (bScheduled)
            continue;
        AddEvent(EVENT_BLOCKED_PERIOD_START, start, m_byID);
        AddEvent(EVENT_BLOCKED_PERIOD_START_NOTICE, CDate(start.GetValue(), -kNoticeDays), m_byID);
        AddEvent(EVENT_BLOCKED_PERIOD_END, end, m_byID);
        AddEvent(EVENT_BLOCKED_PERIOD_END_NOTICE, CDate(end.GetValue(), -kNoticeDays), m_byID);
    }
}

// ---- running the day's events ----

namespace {

// A build whose new component keeps the four leading data bytes of the
// component it works on changes nothing worth telling.
bool IsUnchangedBuild(const CComponentScheduleDatabase& schedule)
{
    // The null tests have to come before the comparison, which reads both blocks. A schedule of
    // another kind, or one without data on either side, counts as a change.
    const uint8_t* pNew = schedule.GetAssociatedComponentSpecificData();
    const CComponentDatabase* pOld = schedule.GetComponent();
    return schedule.GetKind() == SCHEDULE_BUILD && pNew && pOld &&
           std::equal(pNew, pNew + kComparedBuildBytes, pOld->GetSpecificData());
}

// First data byte of the scheduled component, or 0 when it has no data; a 0 can therefore also be
// a real value.
uint8_t LeadingDataByte(const CComponentScheduleDatabase& schedule)
{
    const uint8_t* pData = schedule.GetAssociatedComponentSpecificData();
    return pData ? pData[0] : 0;
}

// The paper reports the start of work on a stand of a club with a manager.
void AnnounceGroundBuilding(const CEventsDatabase& event)
{
    CDatabaseHandler* pHandler = CCountryDatabase::m_pDatabaseHandler;
    const CComponentScheduleDatabase* pSchedule =
        pHandler ? pHandler->FindComponentSchedule(event.GetDataID()) : nullptr;
    if (!pSchedule || !pSchedule->GetGround()) {
        DebugLog(1, "[CCountryDatabase::DoSpecialEvent] Unable to get ground");
        return;
    }
    const CClubDatabase* pOwner = pSchedule->GetGround()->GetOwner();
    // The paper stays silent about components of a main type other than 0, about demolitions and
    // about builds that change nothing. The owner is tested first because the later conditions
    // read it.
    if (!pOwner || pOwner->m_wManagerId == 0 || pSchedule->GetComponentMainType() != 0 ||
        pSchedule->GetKind() == SCHEDULE_DEMOLISH || IsUnchangedBuild(*pSchedule))
        return;
    if (CNewspaperStory* pStory = pOwner->AddNewspaperStory(0, kStoryGroundBuilding)) {
        pStory->SetParameterSlot(NEWS_SLOT_VALUE, LeadingDataByte(*pSchedule));
        pStory->SetParameterSlot(NEWS_SLOT_PERSON, pOwner->m_wManagerId);
    }
}

// Serves events 30, 31 and 32 of a building schedule. Event 30 also brings the owner news that the
// work starts; the other two only move money. News and payment are independent, so an event with
// nothing to pay can still be announced.
void ProcessGroundSchedulePayment(const CEventsDatabase& event)
{
    CDatabaseHandler* pHandler = CCountryDatabase::m_pDatabaseHandler;
    CComponentScheduleDatabase* pSchedule = pHandler ? pHandler->FindComponentSchedule(event.GetDataID()) : nullptr;
    if (!pSchedule) {
        DebugLog(1, "[CCountryDatabase::ProcessGroundSchedulePayment] Could not find the schedule!");
        return;
    }
    CClubDatabase* pOwner = pSchedule->GetGround() ? pSchedule->GetGround()->GetOwner() : nullptr;
    if (!pOwner) {
        DebugLog(1, "[CCountryDatabase::ProcessGroundSchedulePayment] Could not find the owner of the ground!");
        return;
    }
    // The schedule itself decides what falls due at this event, so the same schedule can ask for
    // different sums at 30, 31 and 32.
    const uint32_t dwAmount = pSchedule->GetEventPayment(event.GetType());
    // Only a main type 0 build that changes nothing is kept out of the news; components of the
    // other main types are announced in any case.
    if (event.GetType() == 30 && !(pSchedule->GetComponentMainType() == 0 && IsUnchangedBuild(*pSchedule)))
        if (CNewsItem* pItem = pOwner->AddNewsItem(NEWS_GROUND_WORK_STARTS)) {
            pItem->SetSlot(NEWS_SLOT_SUBTYPE, pSchedule->GetComponentSubType());
            if (pSchedule->GetComponentMainType() == 0)
                pItem->SetSlot(NEWS_SLOT_VALUE, LeadingDataByte(*pSchedule));
        }
    const int nMainType = pSchedule->GetComponentMainType();
    // The main type is the index into the category table of three entries, so the bound must grow
    // with the table. A payment of 50,000 for main type 1 is booked as -50,000 under category 51;
    // for main type 3 or above nothing is booked.
    if (dwAmount != 0 && nMainType < 3)
        BookClubMoney(pOwner, -static_cast<int32_t>(dwAmount), kBuildingFinanceCategory[nMainType]);
}

// Event 33: the ground carries out the finished work according to the kind of schedule. The
// owner's facility totals are refreshed after the switch, so that they count the new state of the
// ground.
void ProcessGroundScheduleComplete(const CEventsDatabase& event)
{
    CDatabaseHandler* pHandler = CCountryDatabase::m_pDatabaseHandler;
    CComponentScheduleDatabase* pSchedule = pHandler ? pHandler->FindComponentSchedule(event.GetDataID()) : nullptr;
    if (!pSchedule || !pSchedule->GetGround()) {
        DebugLog(1, "[CCountryDatabase::ProcessGroundScheduleComplete] Could not find the schedule!");
        return;
    }
    CGroundDatabase* pGround = pSchedule->GetGround();
    switch (pSchedule->GetKind()) {
    case SCHEDULE_BUILD:
        pGround->ProcessBuildComponentSchedule(pSchedule);
        break;
    case SCHEDULE_IMPROVE:
        pGround->ProcessImproveComponentSchedule(pSchedule);
        break;
    case SCHEDULE_DEMOLISH:
        pGround->ProcessDemolishComponentSchedule(pSchedule);
        break;
    // An unknown kind leaves the ground as it is, yet the totals below are still refreshed.
    default:
        DebugLog(1, "[CCountryDatabase::ProcessGroundScheduleComplete] Unknown schedule type!");
        break;
    }
    // A human's match-day stock follows his ground's facilities.
    if (CClubDatabase* pOwner = pGround->GetOwner())
        pOwner->UpdateGroundFacilityTotals();
}

}  // namespace

// Runs every listed event dated on or before the given day, overdue ones included. With events
// dated 10, 12 and 15 and a date of 12, the first two run and the 15 ends the loop. The head is
// read anew each time because an event's work may add or remove others; one added with a due date
// still runs in this call. The work may unlist its own event but must not delete it, as that is
// done here.
void CCountryDatabase::DoSpecialEvent(const CDate& date)
{
    while (LPXLISTNODE pHead = m_lstEvents.GetHead()) {
        auto* pEvent = static_cast<CEventsDatabase*>(pHead->pData);
        if (pEvent->GetDate() > date)
            break;
        // Set for the length of the event's work and cleared before the event is deleted, so that
        // it never points at a deleted event.
        m_pCurrentEvent = pEvent;
        switch (pEvent->GetType()) {
        case 0:
        case 1:
        case 2:
            RunHumanManagerEvent(*pEvent);
            break;
        case 3:
        case 4:
        case 6:
        case 7:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 19:
        case 21:
        case 22:
        case 23:
        case 24:
        case 25:
        case 26:
        case 5:
        case 8:
        case 17:
        case 18:
        case 20:
            RunMarketEvent(pEvent);
            break;
        case 27:
        case 28:
        case 29:
            RunPlayerEvent(*pEvent);
            break;
        // The only type with two steps: the paper's story first, then the club's news and payment.
        // Each looks up the schedule for itself, so one can do nothing while the other goes ahead.
        case 30:
            AnnounceGroundBuilding(*pEvent);
            ProcessGroundSchedulePayment(*pEvent);
            break;
        case 31:
        case 32:
            ProcessGroundSchedulePayment(*pEvent);
            break;
        case 33:
            ProcessGroundScheduleComplete(*pEvent);
            break;
        case 34:
            ProcessScoutCompleteEvent(*pEvent);
            break;
        case 35:
            PayTrainingCamp(*pEvent);
            break;
        case 36:
        case EVENT_BLOCKED_PERIOD_START:
        case EVENT_BLOCKED_PERIOD_END:
        case EVENT_CUP_MATCH_DATE:
        case 43:
        case 44:
            // Markers still go through the removal below; left at the head, they would hold the
            // loop on the same event for ever.
            break;  // a marker on the calendar, nothing to run
        case EVENT_BLOCKED_PERIOD_START_NOTICE:
        case EVENT_BLOCKED_PERIOD_END_NOTICE:
            RunBlockedPeriodNotice(*pEvent);
            break;
        case EVENT_CUP_ROUND:
            RunCupRoundEvent(pEvent->GetDataID());
            break;
        case 45:
            RunClubReviewEvent(*pEvent);
            break;
        case 46:
            RunFixtureAcceptanceEvent(*pEvent);
            break;
        // An unknown type is logged and then removed like the rest, so it cannot block the events
        // behind it.
        default:
            DebugLog(1, "[CCountryDatabase::DoSpecialEvent] Unknown special event!");
            break;
        }
        m_pCurrentEvent = nullptr;
        // The work run may have added events before this one: find it again.
        if (LPXLISTNODE pNode = m_lstEvents.Find(pEvent))
            UnlistEvent(pNode);
        // The delete does not depend on the search above: an event its own work has already
        // unlisted still has to be freed.
        delete pEvent;
    }
}

// Drops waiting events of players who have retired or are retiring, without running them. Only the
// types listed in the switch are looked at, as their data ID is read as a player's. Without a
// database handler nothing is removed.
void CCountryDatabase::DoDeleteRedundantEvents()
{
    LPXLISTNODE pNode = m_lstEvents.GetHead();
    while (pNode) {
        // The next node is read first, because unlisting destroys the current one.
        LPXLISTNODE pNext = pNode->pNext;
        auto* pEvent = static_cast<CEventsDatabase*>(pNode->pData);
        bool bRedundant = false;
        switch (pEvent->GetType()) {
        case 4:
        case 5:
        case 8:
        case 16:
        case 17:
        case 18:
        case 26:
        case 27:
        case 28:
        case 29:
            if (m_pDatabaseHandler) {
                const ITEMPLAYERINFORMATION* pInfo =
                    m_pDatabaseHandler->Identifiers().GetPlayerInformation(pEvent->GetDataID());
                // Either mark is enough: the retired flag in the identifier record, or the
                // retiring flag of the player himself. The record may have no player attached, so
                // that pointer is tested before his flags are read.
                if (pInfo && ((pInfo->dwFlags & PLAYERINFO_RETIRED) ||
                              (pInfo->pPlayer && (pInfo->pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING))))
                    bRedundant = true;
            }
            break;
        default:
            break;
        }
        if (bRedundant) {
            // Unlisting comes before the delete, since UnlistEvent reads type, data ID and date
            // from the event.
            UnlistEvent(pNode);
            delete pEvent;
        }
        pNode = pNext;
    }
}
