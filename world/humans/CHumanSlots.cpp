/*
 * Owns the human managers in a fixed set of slots and passes the day, month and season events on
 * to them. A slot may be empty and a human may have no club, so the loops test for whichever they
 * need. CSaveGame reaches the database through a static pointer, which SetSlot and Load set and
 * DeleteAll clears. Code that changes a slot must call NoteSlots afterwards to keep m_bHasHumans
 * right.
 */
#include "world/humans/CHumanSlots.h"

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "common/ShellServices.h"
#include "platform/Random.h"
#include "world/clubs/CClubDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/humans/CNoticeList.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CScoutManager.h"
#include "world/humans/CTrainingManager.h"
#include "world/money/CHumanBooks.h"
#include "world/money/CTicketPrices.h"
#include "world/root/CDatabaseHandler.h"

// Takes ownership of pHuman, and a null empties the slot. The old occupant is deleted unless it is
// the same object, so setting a slot to what it already holds is harmless. With an index out of
// range nothing happens and the caller still owns pHuman.
void CHumanSlots::SetSlot(int nSlot, CSaveGame* pHuman)
{
    if (nSlot < 0 || nSlot >= HUMAN_SLOTS)
        return;
    CSaveGame::m_pDatabaseHandler = &m_Handler;
    if (m_pSlots[nSlot] && m_pSlots[nSlot] != pHuman)
        delete m_pSlots[nSlot];
    m_pSlots[nSlot] = pHuman;
    NoteSlots();
}

// Works the flag out afresh from the slots, so it can follow any change without knowing what
// changed.
void CHumanSlots::NoteSlots()
{
    m_bHasHumans = false;
    for (const CSaveGame* pHuman : m_pSlots)
        m_bHasHumans = m_bHasHumans || pHuman;
}

int CHumanSlots::GetCount() const
{
    int nCount = 0;
    for (const CSaveGame* pHuman : m_pSlots)
        nCount += pHuman != nullptr;
    return nCount;
}

int CHumanSlots::GetIndexOf(const CSaveGame* pHuman) const
{
    // The null test keeps a null pHuman from matching the first empty slot.
    for (int i = 0; i < HUMAN_SLOTS; ++i)
        if (pHuman && m_pSlots[i] == pHuman)
            return i;
    return -1;
}

CSaveGame* CHumanSlots::FindSaveGameForClub(const CClubDatabase* pClub) const
{
    // Without the test of pClub, a null club would match a human who has no club.
    for (CSaveGame* pHuman : m_pSlots)
        if (pClub && pHuman && pHuman->GetClub() == pClub)
            return pHuman;
    return nullptr;
}

CSaveGame* CHumanSlots::GetSaveGameForManager(const CManagerDatabase* pManager) const
{
    if (!pManager)
        return nullptr;
    // A manager ID of 0 is passed over, so a human without one is not matched to a manager whose
    // own ID is 0.
    for (CSaveGame* pHuman : m_pSlots)
        if (pHuman && pHuman->GetManagerID() != 0 && pHuman->GetManagerID() == pManager->GetId())
            return pHuman;
    return nullptr;
}

// The last step lands on the current slot again, so a lone human follows himself. With humans in
// slots 0 and 1 alone and 1 current, the count passes the empty slots and wraps to 0.
int CHumanSlots::GetNextIndex() const
{
    // Counting on from the current slot round to it again: a wrap to slot 0
    // when that slot is empty would hand the turn to nobody.
    for (int nStep = 1; nStep <= HUMAN_SLOTS; ++nStep) {
        const int nSlot = (m_byCurrent + nStep) % HUMAN_SLOTS;
        if (m_pSlots[nSlot])
            return nSlot;
    }
    // Reached only when no slot is filled, so the 0 then names an empty slot and SelectNext
    // returns null.
    return 0;
}

CSaveGame* CHumanSlots::SelectNext()
{
    const int nNext = GetNextIndex();
    m_byCurrent = static_cast<uint8_t>(nNext);
    return m_pSlots[nNext];
}

namespace {

// What find(human) answers for the first human it finds something for, and
// that human in *ppHuman.
template <typename Find>
auto FindWithHuman(const CHumanSlots& slots, CSaveGame** ppHuman, Find&& find) -> decltype(find(**slots.begin()))
{
    // The range includes empty slots, hence the null test. When nothing is found *ppHuman is not
    // written, so a caller that reads it must set it beforehand.
    for (CSaveGame* pHuman : slots)
        if (auto* pFound = pHuman ? find(*pHuman) : nullptr) {
            if (ppHuman)
                *ppHuman = pHuman;
            return pFound;
        }
    return nullptr;
}

}  // namespace

CScoutPlayerQuery* CHumanSlots::GetScoutQueryFromID(uint32_t dwId, CSaveGame** ppHuman) const
{
    return FindWithHuman(*this, ppHuman, [dwId](CSaveGame& human) { return human.GetScoutQueryFromID(dwId); });
}

TRAININGCAMP* CHumanSlots::GetTrainingCampFromID(uint32_t dwId, CSaveGame** ppHuman) const
{
    return FindWithHuman(*this, ppHuman, [dwId](CSaveGame& human) { return human.GetTrainingCampFromID(dwId); });
}

// Moves on the current human's queries alone, unlike DoDailyUpdate, which goes through all the
// slots.
void CHumanSlots::DoScoutingDay(int nDays)
{
    if (CSaveGame* pHuman = GetSlot(m_byCurrent))
        pHuman->GetScoutManager().AddDaysToQueries(nDays);
}

bool CHumanSlots::IsFixtureHeldForMatchScreen(const CClubDatabase* pHome, const CClubDatabase* pAway) const
{
    return m_byMatchType != MATCHTYPE_QUICK_RESULTS && (GetSaveGameForClub(pHome) || GetSaveGameForClub(pAway));
}

// The slots are taken by reference so that the nulls land in the array. The static pointer is
// cleared only if it is this object's handler, so one set for another world stays.
void CHumanSlots::DeleteAll()
{
    for (CSaveGame*& pSlot : m_pSlots) {
        delete pSlot;
        pSlot = nullptr;
    }
    NoteSlots();
    if (CSaveGame::m_pDatabaseHandler == &m_Handler)
        CSaveGame::m_pDatabaseHandler = nullptr;
}

// Writes the count, then all descriptors, then all humans, an order Load depends on. Empty slots
// are not recorded, so humans in slots 0 and 2 come back in 0 and 1.
bool CHumanSlots::Save(FILE* pFile) const
{
    if (!pFile)
        return false;
    CBinaryWriter writer(pFile);
    writer.WriteU8(static_cast<uint8_t>(GetCount()));
    if (writer.Failed())
        return false;
    bool bOk = true;
    // The write stands before bOk in the condition so that it still runs after an earlier failure;
    // the other way round, the remaining humans would be skipped.
    for (const CSaveGame* pHuman : m_pSlots)
        if (pHuman)
            bOk = pHuman->WriteSaveDescriptor(pFile) && bOk;
    for (const CSaveGame* pHuman : m_pSlots)
        if (pHuman)
            bOk = pHuman->Save(pFile) && bOk;
    if (!bOk)
        DebugLog(0, "[CHumanSlots::Save] The human managers could not be written");
    return bOk;
}

bool CHumanSlots::Load(FILE* pFile)
{
    if (!pFile)
        return false;
    // The present humans go before anything is read, so a damaged file leaves no humans rather
    // than the old ones.
    DeleteAll();
    // DeleteAll may just have cleared this pointer, so it is set again before a human is created
    // and loaded.
    CSaveGame::m_pDatabaseHandler = &m_Handler;
    CBinaryReader reader(pFile);
    uint8_t byCount = 0;
    // The count is checked against HUMAN_SLOTS because it bounds the writes into m_pSlots below.
    // The descriptors are skipped as one block, since the humans themselves follow them.
    if (!reader.ReadU8(byCount) || byCount > HUMAN_SLOTS || !reader.CheckCount(byCount, SAVEGAME_DESCRIPTOR_BYTES) ||
        !reader.Skip(byCount * SAVEGAME_DESCRIPTOR_BYTES)) {
        DebugLog(0, "[CHumanSlots::Load] The saved game's count of humans is damaged");
        return false;
    }
    for (int i = 0; i < byCount; ++i) {
        auto* pHuman = new CSaveGame();
        // Stored before it is loaded, so that DeleteAll frees this human too if his data turns out
        // damaged.
        m_pSlots[i] = pHuman;
        NoteSlots();
        if (!pHuman->Load(pFile)) {
            DebugLog(0, "[CHumanSlots::Load] Human %d of the saved game is damaged", i);
            DeleteAll();
            return false;
        }
    }
    // The .bin wrote the current human as his packed place; one beyond the
    // humans read means the file pair does not belong together.
    if (byCount && m_byCurrent >= byCount) {
        DebugLog(0, "[CHumanSlots::Load] The current human %u is not among %u", m_byCurrent, byCount);
        // Slot 0 is certain to be filled here, as byCount is above 0, so the load can still
        // succeed.
        m_byCurrent = 0;
    }
    return true;
}

void CHumanSlots::DoDailyUpdate()
{
    for (CSaveGame* pHuman : m_pSlots)
        if (pHuman) {
            // Remembered because the daily update may change it: the bank update runs only for a
            // human with a club both before and after.
            const bool bHadClub = pHuman->GetClub() != nullptr;
            pHuman->DoDailyUpdate();
            if (bHadClub && pHuman->GetClub())
                pHuman->DoBankUpdate();
        }
}

void CHumanSlots::CloseFinanceMonth()
{
    for (CSaveGame* pHuman : m_pSlots)
        if (pHuman && pHuman->GetClub())
            pHuman->CloseFinanceMonth();
}

void CHumanSlots::SetUpForNewGame()
{
    for (CSaveGame* pHuman : m_pSlots)
        if (pHuman) {
            // These two calls run for a human without a club as well; the club is tested only
            // afterwards, for the notice.
            pHuman->InitialiseSeason(1, 0);
            pHuman->SetupClub(1, 0);
            // A new game opens, like a take-over, on the club's first notice.
            if (pHuman->GetClub())
                pHuman->GetNotices().AddNotice(0);
            pHuman->m_abyStatus[0] = 1;
            pHuman->m_abyStatus[1] = pHuman->m_abyStatus[2] = 0;
        }
}

void CHumanSlots::DoPeriodicReview()
{
    for (CSaveGame* pHuman : m_pSlots)
        if (pHuman)
            pHuman->DoPeriodicReview();
}

void CHumanSlots::DoNewSeason()
{
    for (CSaveGame* pHuman : m_pSlots)
        if (pHuman)
            pHuman->NewSeason();
}

// Does nothing unless bFlag is set. A human is then passed over unless his club has a country with
// a valid season start, a coach in the first staff slot and fewer than 50 players held.
void CHumanSlots::DoQuarterlyUpdate(bool bFlag)
{
    // Half a season in, a human's first coach reports on each youth of 16
    // or more: ready for the first team (81) or not yet (82).
    constexpr int kReportAfterDays = 182;
    constexpr int kReportFromAge = 16;
    constexpr int kPlayersHeldLimit = 50;
    if (!bFlag)
        return;
    for (CSaveGame* pHuman : m_pSlots) {
        CClubDatabase* pClub = pHuman ? pHuman->GetClub() : nullptr;
        if (!pClub || !pClub->m_pCountry)
            continue;
        const CDate start = pClub->m_pCountry->GetSeasonStartDate();
        const ID_STAFF idCoach = pClub->m_awStaffSlots[0][0];
        // The validity test comes first so that no days are counted from an invalid date. The
        // limit is strict: a count of 182 days still waits, 183 goes on.
        if (!start.IsValid() || m_Handler.GetGameDate().DaysBetween(start) <= kReportAfterDays || idCoach == 0 ||
            pClub->GetPlayersHeld() >= kPlayersHeldLimit)
            continue;
        for (const CYouthDatabase* pYouth : pClub->m_lstYouths.Items<CYouthDatabase>()) {
            if (pYouth->GetAge() < kReportFromAge)
                continue;
            // Each youth gets an item of his own, and the slots set below tie it to him and to the
            // reporting coach.
            CNewsItem* pNews =
                pHuman->PostNews(pYouth->IsReadyForFirstTeam() ? NEWS_YOUTH_READY : NEWS_YOUTH_NOT_READY, pClub);
            pNews->SetSlot(NEWS_SLOT_PERSON, pYouth->m_idPerson);
            pNews->SetSlot(NEWS_SLOT_STAFF, idCoach);
        }
    }
}

void CHumanSlots::TellOfNewSeason(const CCountryDatabase& country) const
{
    for (const CSaveGame* pHuman : m_pSlots)
        if (pHuman && pHuman->GetClub() && pHuman->GetClub()->m_pCountry == &country)
            pHuman->GetClub()->AddNewsItem(NEWS_NEW_SEASON_FIXTURES);
}

void CHumanSlots::SetUpTicketTables()
{
    for (CSaveGame* pHuman : m_pSlots)
        if (pHuman && pHuman->GetClub())
            CTicketPrices(*pHuman).SetUpTicketTables();
}

// The remainder is 0-8, so each rise is 2 to 10 percent. Drawing apart from applying lets
// RaiseMatchdayPrices use the same rises for every human.
CHumanSlots::PRICERISES CHumanSlots::DrawPriceRises()
{
    PRICERISES rises;
    for (int& nPercentage : rises)
        nPercentage = plat::rand() % 9 + 2;
    return rises;
}

void CHumanSlots::RaiseMatchdayPrices(const PRICERISES& rises)
{
    for (CSaveGame* pHuman : m_pSlots)
        if (pHuman)
            for (int r = 0; r < TICKET_ROWS; ++r)
                for (int nField : {TICKET_FIELD_COST, TICKET_FIELD_PRICE}) {
                    // The old value is read once and the rise cut to a whole number, so low prices
                    // may stand still: 5 percent adds 1 to 30 but nothing to 10.
                    const int32_t nOld = CTicketPrices::Of(*pHuman).GetTicketField(r, nField);
                    CTicketPrices(*pHuman).SetTicketField(r, nField,
                                                          nOld + static_cast<int32_t>(rises[r] * 0.01 * nOld));
                }
}

void CHumanSlots::UpdateNextFixtures()
{
    for (CSaveGame* pHuman : m_pSlots)
        if (pHuman)
            pHuman->UpdateNextFixture();
}

void CHumanSlots::WriteProjectedFinance() const
{
    // Starts the clock that LogElapsedTime reads after the loop, so the logged time covers all the
    // humans together.
    StartTiming();
    for (const CSaveGame* pHuman : m_pSlots)
        if (pHuman && pHuman->GetClub())
            CHumanBooks::Of(*pHuman).WriteProjectedFinance();
    LogElapsedTime("Save Projected Finance");
}
