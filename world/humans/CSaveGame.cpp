// The human manager's record: its life, the new-game creation, season and
// club set-up, taking over and leaving a club, the daily and periodic hooks,
// the small lists and the board objective.
#include "world/humans/CSaveGame.h"

#include <algorithm>
#include <cstring>

#include "common/DebugLog.h"
#include "world/markets/CBuyOfferDatabase.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/root/CEventsDatabase.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CPlayerRelocation.h"
#include "world/humans/CShortlistEntry.h"
#include "world/people/CStaffDatabase.h"
#include "platform/Random.h"
#include "world/grounds/CComponentScheduleDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/humans/CNoticeList.h"
#include "world/humans/CScoutManager.h"
#include "world/humans/CTrainingManager.h"
#include "world/money/CHoardingsManager.h"
#include "world/money/CSponsorManager.h"
#include "world/money/CClubBooks.h"
#include "world/money/CHumanBooks.h"
#include "world/money/CTicketPrices.h"
#include "world/humans/CHumanSlots.h"

// Shared by the records of the human managers. It may be null, so the code here tests it before
// use; without it lookups by identifier find nothing and Today() gives a default date.
CDatabaseHandler* CSaveGame::m_pDatabaseHandler = nullptr;
// Raised by the constructor and lowered by the destructor. A new record takes the count of those
// before it as its player number, so the third one alive gets 2.
int CSaveGame::m_nHumanCount = 0;
uint32_t CSaveGame::s_dwNextSerial = 0;

namespace {

// Bit of a player's m_dwFlags; RemoveRetiredFromShortlist drops the players who carry it.
constexpr uint32_t kPlayerRetired = 0x400;
// Rating a new human's manager starts his career with. TakeOverClub has him rated again when he
// has no club in his career yet.
constexpr int kHumanRating = 40;
// Country given to a record that SetupClub finds without a club when its byKeepCountry is
// non-zero.
constexpr uint8_t kDefaultCountry = 1;

CDate Today()
{
    return CSaveGame::m_pDatabaseHandler ? CSaveGame::m_pDatabaseHandler->GetGameDate() : CDate();
}

// The list holds untyped pointers, so T must be exactly the type the items were created as, or the
// delete is undefined. An item leaves the list before it is deleted, so no node is left pointing
// at freed memory.
template <typename T>
void FreeAll(CXList& list)
{
    while (!list.IsEmpty())
        delete static_cast<T*>(list.RemoveHead());
}

}  // namespace

// Several of the helpers are handed this while the record is still being built. The notice list
// keeps that pointer for its whole life, so a record has to stay at the address where it was
// created.
CSaveGame::CSaveGame()
{
    // Taken before the count goes up, so that the first human is number 0. GetColourForClub uses
    // the number as an index.
    m_byPlayerNumber = static_cast<uint8_t>(m_nHumanCount);
    ++m_nHumanCount;
    m_pNews = std::make_unique<CNewspaperManager>();
    m_pScrapbook = std::make_unique<CNewspaperStoryList>();
    m_pScouts = std::make_unique<CScoutManager>(this);
    m_pTraining = std::make_unique<CTrainingManager>(this);
    m_pNotices = std::make_unique<CNoticeList>(this);
    m_pSponsors = std::make_unique<CSponsorManager>(this);
    m_pHoardings = std::make_unique<CHoardingsManager>(this);
    m_NextDate = Today();
    m_OwnFormation = FORMATIONRECORD();
}

// The lists own their items through raw pointers and would leak them without FreeLists. The
// helpers made in the constructor are freed by their own smart pointers after this body has run.
CSaveGame::~CSaveGame()
{
    --m_nHumanCount;
    FreeLists();
}

CScoutPlayerQuery* CSaveGame::GetScoutQueryFromID(uint32_t dwId) const
{
    return m_pScouts->GetScoutQueryFromID(dwId);
}

TRAININGCAMP* CSaveGame::GetTrainingCampFromID(uint32_t dwId) const
{
    return m_pTraining->GetTrainingCampFromID(dwId);
}

// Reports are raw byte arrays and must go with delete[], while the offers are objects whose
// destructors have to run. Hence two kinds of loop for the four lists.
void CSaveGame::ClearOfferLists()
{
    while (!m_lstTransferReports.IsEmpty())
        delete[] static_cast<uint8_t*>(m_lstTransferReports.RemoveHead());
    while (!m_lstLoanReports.IsEmpty())
        delete[] static_cast<uint8_t*>(m_lstLoanReports.RemoveHead());
    FreeAll<CBuyOfferDatabase>(m_lstBuyOffers);
    FreeAll<CLoanOfferDatabase>(m_lstLoanOffers);
}

// Event history records can't go through FreeAll, because what they point to depends on the
// event's kind. DeleteEventHistoryRecord takes the record off the list itself, so the loop looks
// at the head without removing it; it ends because the head is gone after each call.
void CSaveGame::FreeLists()
{
    ClearOfferLists();
    FreeAll<CShortlistEntry>(m_lstShortlist);
    FreeAll<BALANCERECORD>(m_lstBalanceRecords);
    FreeAll<FINANCETRANSACTION>(m_lstTransactions);
    FreeAll<SQUADENTRY>(m_lstSquad);
    while (!m_lstEventHistory.IsEmpty())
        DeleteEventHistoryRecord(static_cast<EVENTHISTORYRECORD*>(m_lstEventHistory.GetHead()->pData));
    FreeAll<JOBAPPLICATION>(m_lstJobApplications);
    FreeAll<STAFFNEGOTIATION>(m_lstNegotiations);
}

// ---- names and the new-game popup ----

bool CSaveGame::IsValidTypedName(const char* pszName)
{
    if (!pszName || !*pszName)
        return false;
    // The length is counted in bytes, without the terminator. Exactly SAVEGAME_MAX_TYPED_NAME
    // bytes still pass.
    return std::strlen(pszName) <= SAVEGAME_MAX_TYPED_NAME;
}

// Adds to the rules of a typed name: no dot in front, and no slash, backslash or colon, which
// could lead to another folder or drive. "a.b" passes, ".a" and "a/b" don't.
bool CSaveGame::IsValidFileName(const char* pszName)
{
    if (!IsValidTypedName(pszName) || pszName[0] == '.')
        return false;
    return std::strpbrk(pszName, "/\\:") == nullptr;
}

// Names too long for the fields are cut and still end in a null byte; a null pointer gives an
// empty name.
void CSaveGame::SetNames(const char* pszFirstName, const char* pszSurname)
{
    std::snprintf(m_szFirstName, sizeof(m_szFirstName), "%s", pszFirstName ? pszFirstName : "");
    std::snprintf(m_szSurname, sizeof(m_szSurname), "%s", pszSurname ? pszSurname : "");
}

// Copies the typed names to the manager in the database, who is found by m_idManager; an id of 0
// means there is none. It can be const because the manager changes, not this record.
void CSaveGame::LinkManagerNames() const
{
    if (!m_pDatabaseHandler || !m_idManager)
        return;
    if (CManagerDatabase* pManager = m_pDatabaseHandler->GetManagerFromID(m_idManager)) {
        pManager->SetUpForHuman(m_szFirstName, m_szSurname);
    }
}

// Slot and name are checked before anything is created, so a refusal returns null and leaves the
// world as it was. On success the slot owns the new record, and the pointer returned is for use,
// not for deleting.
CSaveGame* CSaveGame::CreateNewHuman(CDatabaseHandler& handler, int nSlot, const char* pszName,
                                     uint8_t byNationality, ID_COUNTRY idCountry)
{
    if (nSlot < 0 || nSlot >= HUMAN_SLOTS || handler.GetHumanSlot(nSlot)) {
        DebugLog(0, "[CSaveGame::CreateNewHuman] Slot %d is not free", nSlot);
        return nullptr;
    }
    if (!IsValidTypedName(pszName)) {
        DebugLog(0, "[CSaveGame::CreateNewHuman] A manager's name has 1 to %d characters", SAVEGAME_MAX_TYPED_NAME);
        return nullptr;
    }
    auto* pHuman = new CSaveGame();
    // The name is split at the first blank: "Anna Maria Berg" becomes "Anna" and "Maria Berg". A
    // name without a blank is taken as a surname.
    if (const char* pszBlank = std::strchr(pszName, ' ')) {
        const std::string first(pszName, pszBlank);
        pHuman->SetNames(first.c_str(), pszBlank + 1);
    }
    else
        pHuman->SetNames("", pszName);

    auto* pManager = new CManagerDatabase();
    pManager->StartHumanCareer(kHumanRating, byNationality);
    // Registered in the pool, which owns him while he has no club.
    handler.AddManagerToFreePool(pManager->GetId());
    // Must be set before LinkManagerNames below, which finds the manager by this id and does
    // nothing while it is 0.
    pHuman->m_idManager = pManager->GetId();
    pHuman->m_pCountry = handler.GetCountryFromID(idCountry);
    // SetSlot deletes the record a slot held; the check at the top has made sure that this one is
    // empty.
    handler.Humans().SetSlot(nSlot, pHuman);
    pHuman->LinkManagerNames();
    return pHuman;
}

// ---- season and club ----

void CSaveGame::OpenSeason()
{
    // Without a country the dates of the previous season stay in place.
    if (m_pCountry) {
        m_SeasonStart = m_pCountry->GetSeasonStartDate();
        m_SeasonEnd = m_pCountry->GetSeasonEndDate();
    }
    m_abySeasonBytes[0] = m_abySeasonBytes[1] = 0;
}

// Puts the record back to the state of a new job. The club pointer, the squad list and the event
// history are not emptied here: LeaveClub does that, and SetupClub and AddEventHistoryRecord fill
// them again. A non-zero byClearSavings is passed on to the books.
void CSaveGame::InitialiseSeason(uint8_t byClearSavings, uint32_t /*dwFlag*/)
{
    m_byResign = m_byBoardRequest = m_byBoardPending = 0;
    m_nCompensation = 0;
    // The default reason. DoDailyUpdate sets no reason of its own when the board has lost
    // confidence and relies on finding this one.
    m_wLeaveReason = NEWS_SACKED;

    // New humans always start in the same season frame.
    m_SeasonStart.SetNthWeekday(7, 1999, 6, 2);
    m_SeasonEnd.SetNthWeekday(5, 2000, 6, 4);
    // A date years before the season makes the team and ticket reviews overdue at once, since the
    // notice list asks for them when more than 60 days have gone by.
    for (CDate& date : m_aReminders)
        date = CDate(1995, 1, 1);
    for (CDate& date : m_aMarketVisits)
        date = m_SeasonStart;
    // Counts the steps of seven days that begin before the season's end, so a part week counts as
    // a whole one: a season of 50 days gives 8.
    m_dwWeeksInSeason = 0;
    for (CDate date = m_SeasonStart; date < m_SeasonEnd; date += 7)
        ++m_dwWeeksInSeason;

    m_abySeasonBytes[0] = m_abySeasonBytes[1] = 0;
    ClearNavigationAlerts();
    m_pScouts->ResetScouts();
    // Has to come before the opening balance record below, which takes its amount from m_nSavings.
    CHumanBooks(*this).StartAfresh(byClearSavings != 0);

    ClearOfferLists();
    ResetNewsAndNotices();
    m_pScrapbook->RemoveAll();
    FreeAll<CShortlistEntry>(m_lstShortlist);
    FreeAll<BALANCERECORD>(m_lstBalanceRecords);
    m_pTraining->ResetForNewGame();
    FreeAll<JOBAPPLICATION>(m_lstJobApplications);
    FreeAll<STAFFNEGOTIATION>(m_lstNegotiations);

    // The balance list was emptied above, so this record, dated today and holding the savings, is
    // the one the new history begins with.
    BALANCERECORD opening;
    const CDate today = Today();
    opening.wYear = static_cast<uint16_t>(today.GetYear());
    opening.byMonth = static_cast<uint8_t>(today.GetMonth());
    opening.byDay = static_cast<uint8_t>(today.GetDay());
    opening.nAmount = m_nSavings;
    opening.wKind = 0;
    AddBalanceRecord(opening);

    std::memset(m_abyTickets, 0, sizeof(m_abyTickets));
    // Row 0 holds the orders of the whole team and is kept. Rows 1 to 11 hold the adjustments of
    // line-up places 0 to 10, where zero means no change to the team's order.
    std::memset(m_abyInstructions[1], 0, 11 * sizeof(m_abyInstructions[0]));
    m_dwHandOverValue = 0;
    m_byHandOver = 0;
}

// The sheet points to players that belong to others, so the places are set to null and nothing is
// deleted.
void CSaveGame::ClearTeamSheet()
{
    std::fill(std::begin(m_apTeamSheet), std::end(m_apTeamSheet), nullptr);
    std::fill(std::begin(m_apSetPieces), std::end(m_apSetPieces), nullptr);
}

// The formation's name is written first because LoadTactics is called with it. A missing formation
// is logged and the set-up carries on.
void CSaveGame::SetDefaultFormation()
{
    std::snprintf(m_szFormationName, sizeof(m_szFormationName), "%s", "4-4-2");
    m_OwnFormation.byShipped = 0;
    m_OwnFormation.byExtra = 0;
    std::snprintf(m_OwnFormation.szName, sizeof(m_OwnFormation.szName), "%s", "My formation");
    m_byModified = 0;
    if (!LoadTactics(m_szFormationName, true))
        DebugLog(2, "[CSaveGame::SetupClub] The formation 4-4-2 is missing");
    std::snprintf(m_szFreeKickSet, sizeof(m_szFreeKickSet), "%s", "none");
}

// Values are held to 0-100, so 130 is stored as 100. An order number out of range is ignored.
void CSaveGame::SetTeamOrderValue(int nOrder, int nValue)
{
    if (nOrder >= 0 && nOrder < SAVEGAME_TEAM_ORDERS)
        m_abyInstructions[0][nOrder] = uint8_t(std::clamp(nValue, 0, 100));
}

// The adjustment is signed but kept in an unsigned byte: -1 is stored as 255 and has to be read
// back through int8_t. Place n is in row n + 1, as row 0 belongs to the team.
void CSaveGame::SetTeamOrderAdjustment(int nLineUp, int nOrder, int nValue)
{
    if (nLineUp >= 0 && nLineUp < SAVEGAME_LINEUP && nOrder >= 0 && nOrder < SAVEGAME_TEAM_ORDERS)
        m_abyInstructions[1 + nLineUp][nOrder] = uint8_t(int8_t(
            std::clamp(nValue, -SAVEGAME_ORDER_ADJUSTMENT_LIMIT, SAVEGAME_ORDER_ADJUSTMENT_LIMIT)));
}

// Options share row 0 with the team's orders and follow directly behind them, so option 0 sits in
// column SAVEGAME_TEAM_ORDERS.
void CSaveGame::SetTeamOrderOption(int nOption, bool bSet)
{
    if (nOption >= 0 && nOption < SAVEGAME_TEAM_OPTIONS)
        m_abyInstructions[0][SAVEGAME_TEAM_ORDERS + nOption] = bSet ? 1 : 0;
}

// Sets the record up around m_pClub, which the caller must have assigned already. Without a club
// it empties the team sheet, formation name and squad list; a non-zero byKeepCountry then also
// clears the manager's id and puts the default country in place, while zero leaves both as they
// are.
void CSaveGame::SetupClub(uint32_t /*dwFlag*/, uint8_t byKeepCountry)
{
    m_bySquadWarning = 0;
    if (!m_pClub) {
        if (byKeepCountry) {
            m_idManager = 0;
            m_pCountry = m_pDatabaseHandler ? m_pDatabaseHandler->GetCountryFromID(kDefaultCountry) : nullptr;
        }
        ClearTeamSheet();
        m_szFormationName[0] = '\0';
        ClearSquadList();
        return;
    }
    // The club's manager decides the id, so that record and club name the same man. A club without
    // one leaves the id untouched.
    if (m_pClub->GetManager())
        m_idManager = m_pClub->GetManager()->GetId();
    m_pCountry = m_pClub->m_pCountry;

    SetDefaultFormation();
    PickTeam();
    m_pTraining->ResetForNewGame();
    // Zero means the human does a task himself. The notice list takes a non-zero byte as delegated
    // and then keeps quiet about that task.
    std::memset(m_abyDelegation, 0, sizeof(m_abyDelegation));
    m_abyDelegation[0] = 3;
    CTicketPrices(*this).ClearAttendanceTrend();
    // A club taken over starts with the standard orders and no place's own.
    for (int nOrder = 0; nOrder < SAVEGAME_TEAM_ORDERS; ++nOrder) {
        SetTeamOrderValue(nOrder, SAVEGAME_ORDER_STANDARD);
        for (int nPlace = 0; nPlace < SAVEGAME_LINEUP; ++nPlace)
            SetTeamOrderAdjustment(nPlace, nOrder, 0);
    }
    for (int nOption = 0; nOption < SAVEGAME_TEAM_OPTIONS; ++nOption)
        SetTeamOrderOption(nOption, false);
    ResetFormationPositions();
    m_pScouts->ResetScouts();
    // AddSquadEntry hands back an existing entry instead of adding a second, so a player already
    // on the list doesn't appear twice.
    for (CPlayerDatabase* pPlayer : m_pClub->m_lstPlayers.Items<CPlayerDatabase>())
        AddSquadEntry(pPlayer);
    CTicketPrices(*this).SetUpTicketTables();
    // A club taken over starts with fresh offers and bare hoardings.
    m_pSponsors->ResetOffers();
    // The old boards go before new offers are made, so that PostSponsorsToSign, which TakeOverClub
    // calls later, counts the boards of the new start.
    m_pHoardings->RemoveAll();
    m_pHoardings->Reset();
    m_pHoardings->GenerateOffers();
}

// The order matters: InitialiseSeason empties news and notices, so it comes before the welcome
// notice and the sponsors' letter, and the managers change places before SetupClub reads the
// club's manager. A null club is allowed and gives a record without a job.
void CSaveGame::TakeOverClub(CClubDatabase* pClub)
{
    InitialiseSeason(1, 0);
    if (pClub && m_pDatabaseHandler) {
        // The club's manager makes way for the human, back into the pool.
        const CManagerDatabase* pOld = pClub->GetManager();
        const ID_MANAGER idOld = pOld ? pOld->GetId() : 0;
        // Skipped when the club has no manager or already has this human. Otherwise the old one is
        // unlinked from the club before he enters the pool, so he isn't in both places.
        if (idOld && idOld != m_idManager) {
            pClub->SetManager(0, true);
            m_pDatabaseHandler->AddManagerToFreePool(idOld);
        }
        m_pDatabaseHandler->RemoveManagerFromFreePool(m_idManager);
        pClub->SetManager(m_idManager, true);
        // A manager new to the game is rated as the club he takes.
        CManagerDatabase* pManager = m_pDatabaseHandler->GetManagerFromID(m_idManager);
        // The latest entry of his career. None, or one with club 0, means he has not managed a
        // club yet. AcceptJobOffer calls BeginJob after this method, so the new club can't be
        // mistaken for an earlier one.
        const MANAGERCAREERENTRY* pLast = pManager ? pManager->GetCareerEntry(-1) : nullptr;
        if (pManager && (!pLast || pLast->wClubId == 0))
            pManager->SetupForClub();
    }
    // SetupClub and the calls after it read m_pClub, so it is assigned before them.
    m_pClub = pClub;
    m_nCompensation = 0;
    SetupClub(1, 0);
    // Code 0 is not among those UpdateNotices raises, so it has to be added here, after
    // InitialiseSeason has emptied the list.
    m_pNotices->AddNotice(0);
    PostSponsorsToSign();
    UpdateNextFixture();
    if (m_pDatabaseHandler && m_pClub)
        CHumanBooks::Of(*this).WriteProjectedFinance();
    AddEventHistoryRecord();
}

// Clears what belongs to the job: files, books, news, scout queries, history, negotiations, squad,
// shortlist and team sheet. Job applications stay. The club's own link to its manager is not
// touched, so callers cut it themselves, with SackManager before or SetManager(0) after this call.
void CSaveGame::LeaveClub()
{
    if (m_pDatabaseHandler) {
        // The results of the removals are ignored, as a file that was never written is no error
        // here.
        std::remove(GetHistoryFileName());
        std::remove(GetFinanceHistoryFileName());
        std::remove(GetProjectedFinanceFileName());
        if (m_pClub) {
            char szName[32];
            // The names carry the club's number: club 57 has Temp57.wmh and Temp57.hhs. That is
            // why they are built while m_pClub is still set.
            std::snprintf(szName, sizeof(szName), "Temp%d.wmh", m_pClub->GetID());
            std::remove(szName);
            std::snprintf(szName, sizeof(szName), "Temp%d.hhs", m_pClub->GetID());
            std::remove(szName);
        }
    }
    // Runs while the record still has its club; two lines on the pointer is gone.
    CHumanBooks(*this).SettleFinanceOnLeaving();
    // Kept for the closing letter, which has to name the club after m_pClub has been cleared.
    const CClubDatabase* pOldClub = m_pClub;
    m_pClub = nullptr;
    // Comes before the closing letter is posted, which would otherwise be wiped out with the rest
    // of the news.
    ResetNewsAndNotices();
    m_pScouts->DoDeleteScoutPlayerQueries(true);
    while (!m_lstEventHistory.IsEmpty())
        DeleteEventHistoryRecord(static_cast<EVENTHISTORYRECORD*>(m_lstEventHistory.GetHead()->pData));
    FreeAll<STAFFNEGOTIATION>(m_lstNegotiations);
    ClearSquadList();
    FreeAll<CShortlistEntry>(m_lstShortlist);
    ClearTeamSheet();
    // A resignation takes precedence over m_wLeaveReason, and the flag is cleared so that it can't
    // end the next job too.
    if (m_byResign) {
        PostNews(NEWS_LEFT_OLD_CLUB, pOldClub);
        m_byResign = 0;
    }
    else
        PostNews(static_cast<NEWSTYPE>(m_wLeaveReason), pOldClub);
}

// Marks the resignation and lowers his standing at once; the club is left when DoDailyUpdate next
// runs. Ability falls by 15 and rating by 10, with a floor of 20: 30 and 45 become 20 and 35.
void CSaveGame::Resign()
{
    m_byResign = 1;
    if (m_pDatabaseHandler)
        if (CManagerDatabase* pManager = m_pDatabaseHandler->GetManagerFromID(m_idManager)) {
            pManager->SetRatings(static_cast<uint8_t>(std::max(20, pManager->m_byAbility - 15)),
                                 static_cast<uint8_t>(std::max(20, pManager->m_byRating - 10)));
        }
    // With no compensation left, AcceptJobOffer books no payment between the clubs.
    m_nCompensation = 0;
}

void CSaveGame::ResetNewsAndNotices()
{
    m_pNews->RemoveAllNewsItems();
    m_pNotices->RemoveAll();
}

// Returns the new item so that callers can fill further slots, and several of them do so without a
// null check. When neither the argument nor the record has a club, the club slot is not set.
CNewsItem* CSaveGame::PostNews(NEWSTYPE eType, const CClubDatabase* pClub)
{
    CNewsItem* pItem = m_pNews->AddNewsItem(eType);
    // A letter that names no club is about the manager's own.
    if (!pClub)
        pClub = m_pClub;
    if (pClub)
        pItem->SetSlot(NEWS_SLOT_CLUB_A, pClub->GetID());
    DebugLog(5, "[CSaveGame::PostNews] News item %u for human %u", eType, m_byPlayerNumber);
    return pItem;
}

void CSaveGame::PostSponsorsToSign()
{
    if (!m_pClub || !m_pSponsors || !m_pHoardings)
        return;
    // Every place of the sponsor screen (a board sponsor's state 2 is an
    // empty board), and the ground's hoardings.
    constexpr int kBoardPlaceEmpty = 2;
    constexpr int kBothHoardingRows = 3;
    const bool bSponsorWanted = !m_pSponsors->GetCurrentKit() || !m_pSponsors->GetCurrentShirt() ||
                                m_pSponsors->GetBoardState() == kBoardPlaceEmpty;
    // One letter covers both reasons, however many places are empty.
    if (bSponsorWanted || m_pHoardings->CountEmptyBoards(kBothHoardingRows) > 0)
        PostNews(NEWS_SPONSORS_TO_SIGN, m_pClub);
}

// Decides first whether the job goes on, then moves applications and negotiations forward. After a
// sacking m_pClub is null, and LeaveClub has already emptied the negotiations.
void CSaveGame::DoDailyUpdate()
{
    // Debts beyond this, savings counted, end the job.
    constexpr int64_t kRuinousDebt = -30000000;
    m_bySquadWarning = 0;
    if (m_pClub) {
        CTicketPrices(*this).ApplyProductPricing();
        // A club in the pool outside the league ladder, a board that has had
        // enough or ruinous debts end the job, checked in that order.
        bool bSacked = false;
        // The first reason that applies is used. A confidence of 24 ends the job and 25 doesn't;
        // that branch sets no reason because InitialiseSeason left NEWS_SACKED there.
        if (m_pClub->m_pDivision && m_pClub->m_pDivision->m_byKind == DIVISION_KIND_BOTTOM_OTHER) {
            m_wLeaveReason = NEWS_FELL_OUT_OF_LEAGUE;
            bSacked = true;
        }
        else if (m_pClub->m_nBoardConfidence < 25)
            bSacked = true;
        else if (m_pClub->GetTotalFunds() < kRuinousDebt) {
            m_wLeaveReason = NEWS_DEBTS_TOO_LARGE;
            bSacked = true;
        }
        // If he has resigned on a day when another reason also applies, he is still told that he
        // left, since LeaveClub looks at m_byResign first.
        if (!bSacked && m_byResign)
            bSacked = true;
        if (bSacked) {
            // The root sacks him while the club is still his, so that the
            // paper can tell a resignation from a sacking; the human keeps
            // his record and the club looks for another manager.
            if (m_pDatabaseHandler)
                m_pDatabaseHandler->SackManager(m_idManager, true);
            LeaveClub();
        }
        else if (m_byBoardRequest && !m_byBoardPending) {
            m_byBoardRequest = 0;
            m_byBoardPending = 0;
            PostNews(NEWS_BOARD_ANSWER, m_pClub);
        }
    }
    // Runs without a club as well, so that a manager out of work gets answers to his applications.
    UpdateJobApplications();
    UpdateStaffNegotiations();
}

// Throws out old history and balance records, then sends letters about fans, board and money.
// Without a club the clearing and the navigation alert are all that happens.
void CSaveGame::DoPeriodicReview()
{
    const CDate today = Today();
    // Works from the head and stops at the first record whose event is less than 31 days old, or
    // which has no event. A record behind such a one waits for a later review, whatever its age.
    while (!m_lstEventHistory.IsEmpty()) {
        auto* pRecord = static_cast<EVENTHISTORYRECORD*>(m_lstEventHistory.GetHead()->pData);
        if (!pRecord->pEvent || today.DaysBetween(pRecord->pEvent->GetDate()) < 31)
            break;
        DeleteEventHistoryRecord(pRecord);
    }
    // This list is searched to its end. The next node is read first because the current one may be
    // removed. A record 365 days old stays, one of 366 goes.
    for (LPXLISTNODE pNode = m_lstBalanceRecords.GetHead(); pNode;) {
        LPXLISTNODE pCurrent = pNode;
        pNode = pNode->pNext;
        auto* pRecord = static_cast<BALANCERECORD*>(pCurrent->pData);
        if (today.DaysBetween(CDate(pRecord->wYear, pRecord->byMonth, pRecord->byDay)) > 365) {
            m_lstBalanceRecords.Remove(pCurrent);
            delete pRecord;
        }
    }
    SetNavigationAlert(4, 1);
    if (m_pClub)
        m_pSponsors->RenewOffers();
    if (m_pClub) {
        // From 25 to 80 the fans send nothing. The board writes below 30, while DoDailyUpdate
        // sacks below 25, so a confidence of 25 to 29 brings a warning without the loss of the
        // job.
        if (m_pClub->m_nFanConfidence < 25)
            PostNews(NEWS_FANS_RESTLESS, m_pClub);
        else if (m_pClub->m_nFanConfidence > 80)
            PostNews(NEWS_FANS_DELIGHTED, m_pClub);
        if (m_pClub->m_nBoardConfidence < 30)
            PostNews(NEWS_BOARD_UNHAPPY, m_pClub);
        else if (m_pClub->m_nBoardConfidence > 80)
            PostNews(NEWS_BOARD_DELIGHTED, m_pClub);
        // Funds below half of what a club of its standing keeps bring the
        // board's word on the finances, graver the shakier they are.
        constexpr int kShakyStability = 24;
        constexpr int kSoundStability = 80;
        // With a scale entry of 2,000,000 the letter comes when funds are below 1,000,000. A
        // stability of 23 is then grave, 24 to 79 strained, and 80 or more just low funds.
        if (m_pClub->GetTotalFunds() < CClubBooks::GetMoneyScaleEntry(m_pClub->GetClubRating()) / 2)
            PostNews(m_pClub->m_byFinancialStability < kShakyStability   ? NEWS_FINANCES_GRAVE
                     : m_pClub->m_byFinancialStability < kSoundStability ? NEWS_FINANCES_STRAINED
                                                                         : NEWS_FUNDS_LOW,
                     m_pClub);
    }
}

uint32_t CSaveGame::GetColourForClub() const
{
    static const uint32_t s_adwColours[HUMAN_SLOTS] = {1834859, 16753755, 38655, 8553215};
    // The index is the player number given at construction, not the slot. A number beyond the
    // table is logged and gets the fallback colour below.
    if (m_byPlayerNumber < HUMAN_SLOTS)
        return s_adwColours[m_byPlayerNumber];
    DebugLog(2, "[CSaveGame::GetColourForClub] Unknown Player Number %d", m_byPlayerNumber);
    return 16777215;
}

// ---- navigation and next match ----

void CSaveGame::SetNavigationAlert(int nIndex, int8_t nValue)
{
    // Writing a value replaces the whole byte, so it also removes the shown mark of
    // MarkNavigationAlertShown. An index out of range is ignored.
    if (nIndex >= 0 && nIndex < SAVEGAME_NAVIGATION_ALERTS && m_anAlerts[nIndex] != nValue)
        m_anAlerts[nIndex] = nValue;
}

bool CSaveGame::IsHelpSeen(int nScreen) const
{
    // One bit per screen, eight to a byte: screen 10 is bit 2 of byte 1. Screens out of range
    // count as not seen.
    return nScreen >= 0 && nScreen < HELP_SEEN_SCREENS && (m_abyHelpSeen[nScreen / 8] & (1u << (nScreen % 8)));
}

void CSaveGame::SetHelpSeen(int nScreen)
{
    if (nScreen >= 0 && nScreen < HELP_SEEN_SCREENS)
        m_abyHelpSeen[nScreen / 8] = static_cast<uint8_t>(m_abyHelpSeen[nScreen / 8] | (1u << (nScreen % 8)));
}

void CSaveGame::ClearNavigationAlerts()
{
    std::fill(std::begin(m_anAlerts), std::end(m_anAlerts), 0);
}

int8_t CSaveGame::GetNavigationAlert(int nIndex) const
{
    return nIndex >= 0 && nIndex < SAVEGAME_NAVIGATION_ALERTS ? m_anAlerts[nIndex] : int8_t{0};
}

void CSaveGame::MarkNavigationAlertShown(int nIndex)
{
    // Sets the top bit and keeps the rest, so the alert's value can still be told: 1 becomes -127
    // as a signed byte. SetNavigationAlert with 1 makes it new again.
    if (nIndex >= 0 && nIndex < SAVEGAME_NAVIGATION_ALERTS)
        m_anAlerts[nIndex] = static_cast<int8_t>(m_anAlerts[nIndex] | 0x80);
}

int32_t CSaveGame::GetNextFixture(uint8_t* pbyHome, uint8_t* pbyCompetition, uint32_t* pdwDate,
                                  uint8_t* pbyCountry) const
{
    // Null pointers are skipped, so a caller can ask for just the parts he needs. The values are
    // those UpdateNextFixture stored last. A return below 0 means no fixture, and the date is then
    // not to be relied on.
    if (pbyHome)
        *pbyHome = m_byNextHome;
    if (pbyCompetition)
        *pbyCompetition = m_byNextCompetition;
    if (pdwDate)
        *pdwDate = m_NextDate.GetValue();
    if (pbyCountry)
        *pbyCountry = m_byNextCountry;
    return m_nNextOpponent;
}

void CSaveGame::UpdateNextFixture()
{
    // The values for no fixture are set first, so that a record without a club or database doesn't
    // keep its last opponent.
    m_byNextCompetition = 255;
    m_byNextHome = 1;
    m_byNextCountry = 0;
    m_nNextOpponent = -1;
    if (!m_pClub || !m_pDatabaseHandler)
        return;
    // The date is received in a local variable, and m_NextDate changes only when a fixture was
    // found; the other values are written straight into the record.
    CDate date;
    m_nNextOpponent = m_pDatabaseHandler->GetNextFixture(m_pClub, &m_byNextHome, &m_byNextCompetition, &date);
    if (m_nNextOpponent >= 0) {
        m_NextDate = date;
        m_byNextCountry = m_pClub->m_pCountry ? m_pClub->m_pCountry->GetID() : 0;
    }
}

// ---- shortlist, squad list, applications, negotiations ----

CShortlistEntry* CSaveGame::AddToShortlist(CPlayerDatabase* pPlayer)
{
    // The return value tells whether he was there before: the existing entry if so, null when he
    // has just been added. Null for a null player means that nothing was added.
    if (!pPlayer)
        return nullptr;
    for (CShortlistEntry* pEntry : m_lstShortlist.Items<CShortlistEntry>())
        if (pEntry->GetPlayerID() == pPlayer->m_idPerson)
            return pEntry;
    auto* pEntry = new CShortlistEntry();
    pEntry->Set(pPlayer->m_idPerson, Today(), 0);
    m_lstShortlist.AddTail(pEntry);
    return nullptr;
}

bool CSaveGame::RemoveFromShortlist(const CPlayerDatabase* pPlayer)
{
    // The next node is read before the current one is removed, as removal frees it. A null player
    // matches nothing and gives false.
    for (LPXLISTNODE pNode = m_lstShortlist.GetHead(); pNode;) {
        LPXLISTNODE pCurrent = pNode;
        pNode = pNode->pNext;
        auto* pEntry = static_cast<CShortlistEntry*>(pCurrent->pData);
        if (pPlayer && pEntry->GetPlayerID() == pPlayer->m_idPerson) {
            m_lstShortlist.Remove(pCurrent);
            delete pEntry;
            return true;
        }
    }
    return false;
}

bool CSaveGame::IsShortlisted(ID_PLAYER idPlayer) const
{
    for (const CShortlistEntry* pEntry : m_lstShortlist.Items<CShortlistEntry>())
        if (pEntry->GetPlayerID() == idPlayer)
            return true;
    return false;
}

void CSaveGame::RemoveRetiredFromShortlist()
{
    for (LPXLISTNODE pNode = m_lstShortlist.GetHead(); pNode;) {
        LPXLISTNODE pCurrent = pNode;
        pNode = pNode->pNext;
        auto* pEntry = static_cast<CShortlistEntry*>(pCurrent->pData);
        const CPlayerDatabase* pPlayer =
            m_pDatabaseHandler ? m_pDatabaseHandler->GetPlayerFromID(pEntry->GetPlayerID()) : nullptr;
        // Players who can no longer be found go as well as the retired ones. Without a database no
        // player is found, so the list ends up empty.
        if (!pPlayer || (pPlayer->m_dwFlags & kPlayerRetired)) {
            m_lstShortlist.Remove(pCurrent);
            delete pEntry;
        }
    }
}

SQUADENTRY* CSaveGame::AddSquadEntry(CPlayerDatabase* pPlayer)
{
    if (!pPlayer)
        return nullptr;
    // Unlike AddToShortlist this returns the entry in both cases, old or new, and null just for a
    // null player.
    if (SQUADENTRY* pEntry = FindSquadEntry(pPlayer->m_idPerson))
        return pEntry;
    auto* pEntry = new SQUADENTRY;
    pEntry->pPlayer = pPlayer;
    m_lstSquad.AddTail(pEntry);
    return pEntry;
}

SQUADENTRY* CSaveGame::FindSquadEntry(ID_PLAYER idPlayer) const
{
    for (SQUADENTRY* pEntry : m_lstSquad.Items<SQUADENTRY>())
        if (pEntry->pPlayer && pEntry->pPlayer->m_idPerson == idPlayer)
            return pEntry;
    return nullptr;
}

void CSaveGame::RemoveSquadEntry(const CPlayerDatabase* pPlayer)
{
    if (!pPlayer)
        return;
    if (SQUADENTRY* pEntry = FindSquadEntry(pPlayer->m_idPerson)) {
        // The node is looked up and removed while the entry still exists; deleting first would
        // leave the list with a dead pointer.
        m_lstSquad.Remove(m_lstSquad.Find(pEntry));
        delete pEntry;
    }
}

void CSaveGame::ClearSquadList()
{
    FreeAll<SQUADENTRY>(m_lstSquad);
}

// Called when player records have moved in memory. Team sheet, set pieces and squad list hold
// plain pointers and must be led to the new places. The shortlist stores ids and needs no change.
void CSaveGame::UpdatePlayerPlaces(const CPlayerRelocation& relocation)
{
    for (CPlayerDatabase*& pPlayer : m_apTeamSheet)
        pPlayer = relocation.NewPlace(pPlayer);
    for (CPlayerDatabase*& pPlayer : m_apSetPieces)
        pPlayer = relocation.NewPlace(pPlayer);
    for (SQUADENTRY* pEntry : m_lstSquad.Items<SQUADENTRY>())
        pEntry->pPlayer = relocation.NewPlace(pEntry->pPlayer);
}

// The sheet, squad list and training are tidied even without a club; the size of the squad is
// looked at afterwards.
void CSaveGame::OnPlayerLeft(CPlayerDatabase* pPlayer)
{
    CompactTeamSheet();
    RemoveSquadEntry(pPlayer);
    if (pPlayer)
        m_pTraining->RemovePlayerEntry(pPlayer->m_idPerson);
    if (!m_pClub)
        return;
    const int nSquad = m_pClub->m_lstPlayers.GetCount();
    // The letter is sent once, until DoDailyUpdate clears the flag. The return means that the
    // departure which brings the warning doesn't also end the job, even below kSmallestSquad; the
    // next one that day can.
    if (nSquad < 22 && !m_bySquadWarning) {
        PostNews(NEWS_SQUAD_TOO_THIN);
        m_bySquadWarning = 1;
        return;
    }
    if (nSquad < kSmallestSquad) {
        m_wLeaveReason = NEWS_RESIGNED_SQUAD_TOO_SMALL;
        // Cleared so that LeaveClub posts the reason set above and not the letter of an ordinary
        // resignation.
        m_byResign = 0;
        // LeaveClub sets m_pClub to null, so the club is kept here to have its manager removed
        // afterwards. m_idManager outlives LeaveClub and still names him for the pool.
        CClubDatabase* pClub = m_pClub;
        LeaveClub();
        if (m_pDatabaseHandler) {
            pClub->SetManager(0, true);
            m_pDatabaseHandler->AddManagerToFreePool(m_idManager);
        }
    }
}

void CSaveGame::OnPlayerJoined(CPlayerDatabase* pPlayer, int nHow)
{
    if (!pPlayer)
        return;
    // The first empty place: after the last player named, or a line-up
    // place that nobody on the bench could fill.
    if (std::find(std::begin(m_apTeamSheet), std::end(m_apTeamSheet), pPlayer) == std::end(m_apTeamSheet))
        for (CPlayerDatabase*& pPlace : m_apTeamSheet)
            if (!pPlace) {
                pPlace = pPlayer;
                break;
            }
    // With a full sheet he gets no place, but the squad and training entries below are made all
    // the same.
    CompactTeamSheet();
    AddSquadEntry(pPlayer);
    m_pTraining->AddPlayerEntry(pPlayer->m_idPerson);
    // The letter needs an opponent to be known and one of the ways of joining numbered 1 to 3.
    if (nHow >= 1 && nHow <= 3 && m_nNextOpponent >= 0)
        PostNews(NEWS_NEW_PLAYER_BEFORE_MATCH);
}

JOBAPPLICATION* CSaveGame::ApplyForJob(const CClubDatabase* pClub)
{
    if (!pClub)
        return nullptr;
    auto* pApplication = new JOBAPPLICATION;
    pApplication->Applied = Today();
    pApplication->dwClubId = pClub->GetID();
    m_lstJobApplications.AddTail(pApplication);
    return pApplication;
}

JOBAPPLICATION* CSaveGame::FindJobApplication(const CClubDatabase* pClub) const
{
    for (JOBAPPLICATION* p : m_lstJobApplications.Items<JOBAPPLICATION>())
        if (pClub && p->dwClubId == pClub->GetID())
            return p;
    return nullptr;
}

// Needs an application that stands at 3, the post offered, and a club other than his own. A false
// return has changed nothing.
bool CSaveGame::AcceptJobOffer(CClubDatabase* pClub)
{
    // Finance category of a manager's compensation.
    constexpr int kCompensationCategory = 77;
    JOBAPPLICATION* pApplication = FindJobApplication(pClub);
    if (!pApplication || pApplication->dwStatus != 3 || !m_pDatabaseHandler || pClub == m_pClub)
        return false;
    if (m_pClub) {
        // The sum is entered in both clubs' books on opposite sides. It must happen now: LeaveClub
        // clears m_pClub, and TakeOverClub sets the compensation to 0.
        if (m_nCompensation != 0) {
            m_pClub->AddFinanceTransaction(kCompensationCategory, m_nCompensation, 0);
            pClub->AddFinanceTransaction(kCompensationCategory, 0, m_nCompensation);
        }
        // Called before LeaveClub, while the club is still his, as in DoDailyUpdate.
        m_pDatabaseHandler->SackManager(m_idManager, true);
        LeaveClub();
    }
    // Has to come before TakeOverClub, whose InitialiseSeason deletes the applications. After that
    // call pApplication points to freed memory and must not be used.
    SetJobApplicationOutcome(pApplication, true);
    TakeOverClub(pClub);
    // The post is filled: off the market, and the other humans' applications closed.
    pClub->EndManagerSearch();
    // His career and his time in the job start at the new club.
    if (CManagerDatabase* pManager = m_pDatabaseHandler->GetManagerFromID(m_idManager))
        pManager->BeginJob(pClub);
    return true;
}

void CSaveGame::RemoveJobApplication(JOBAPPLICATION* pApplication)
{
    // Deletes the application only when it was found on this record's list, so a pointer that
    // isn't on it is left alone.
    if (m_lstJobApplications.RemoveItem(pApplication))
        delete pApplication;
}

void CSaveGame::SetJobApplicationOutcome(JOBAPPLICATION* pApplication, bool bHired)
{
    if (!pApplication)
        return;
    // Status 6 marks the job as taken. Otherwise the application ends at 2, with a letter unless
    // the post had already been offered to him.
    if (bHired) {
        pApplication->dwStatus = 6;
        return;
    }
    if (pApplication->dwStatus != 3)
        PostNews(NEWS_APPLICATION_TURNED_DOWN,
                 m_pDatabaseHandler ? m_pDatabaseHandler->GetClubFromID(static_cast<ID_CLUB>(pApplication->dwClubId))
                                    : nullptr);
    pApplication->dwStatus = 2;
}

bool CSaveGame::IsClubAppliedForByOtherHuman(const CClubDatabase* pClub) const
{
    if (!pClub || !m_pDatabaseHandler)
        return false;
    for (int nSlot = 0; nSlot < HUMAN_SLOTS; ++nSlot) {
        const CSaveGame* pOther = m_pDatabaseHandler->GetHumanSlot(nSlot);
        if (pOther && pOther != this && pOther->FindJobApplication(pClub))
            return true;
    }
    return false;
}

// Called once the decision day has come. It moves the application from 1 to 2, refused, or 3,
// offered, and each way out posts news.
void CSaveGame::DecideJobApplication(JOBAPPLICATION* pApplication)
{
    constexpr int kRatingFloor = 20;
    CClubDatabase* pClub =
        m_pDatabaseHandler ? m_pDatabaseHandler->GetClubFromID(static_cast<ID_CLUB>(pApplication->dwClubId)) : nullptr;
    CManagerDatabase* pManager = m_pDatabaseHandler ? m_pDatabaseHandler->GetManagerFromID(m_idManager) : nullptr;
    // A club another human runs or applied for, one he has managed before,
    // or one outside the league ladder does not take him.
    if (!pClub || (m_pDatabaseHandler && m_pDatabaseHandler->GetSaveGameForClub(pClub)) ||
        IsClubAppliedForByOtherHuman(pClub) || (pManager && pManager->HasManagedClub(pClub->GetID())) ||
        (pClub->m_pDivision && pClub->m_pDivision->m_byKind == DIVISION_KIND_BOTTOM_OTHER)) {
        pApplication->dwStatus = 2;
        PostNews(NEWS_APPLICATION_NOT_CONSIDERED, pClub);
        return;
    }
    // His own board hears that he is looking elsewhere.
    if (m_pClub && !m_byBoardPending) {
        PostNews(NEWS_APPLIED_UNDER_CONTRACT, pClub);
        // His own chairman writes, of the club he applied to.
        PostNews(NEWS_APPLIED_ELSEWHERE_HEARD, m_pClub)->SetSlot(NEWS_SLOT_CLUB_B, pClub->GetID());
        // Looking elsewhere costs 10 of ability and 5 of rating, not below 20: 50 and 40 become 40
        // and 35. The application is refused as well.
        if (pManager) {
            pManager->SetRatings(static_cast<uint8_t>(std::max(pManager->m_byAbility - 10, kRatingFloor)),
                                 static_cast<uint8_t>(std::max(pManager->m_byRating - 5, kRatingFloor)));
        }
        pApplication->dwStatus = 2;
        return;
    }
    // An answer of 2 is an offer and 1 a refusal; other values mean he was not considered. An
    // offer still waits for AcceptJobOffer.
    switch (pClub->WouldManagerAcceptJob(m_idManager)) {
    case 2:
        pApplication->dwStatus = 3;
        PostNews(NEWS_POST_OFFERED, pClub);
        break;
    case 1:
        pApplication->dwStatus = 2;
        PostNews(NEWS_APPLICATION_TURNED_DOWN, pClub);
        break;
    default:
        pApplication->dwStatus = 2;
        PostNews(NEWS_APPLICATION_NOT_CONSIDERED, pClub);
        break;
    }
}

// Status 0 is new, 1 waits for the decision day, 2 is refused and 3 offered. A new application
// gets its day on one run and is decided on a later one.
void CSaveGame::UpdateJobApplications()
{
    const CDate today = Today();
    for (LPXLISTNODE pNode = m_lstJobApplications.GetHead(); pNode;) {
        auto* p = static_cast<JOBAPPLICATION*>(pNode->pData);
        // Moved on before the switch, because RemoveJobApplication may delete this node.
        pNode = pNode->pNext;
        const CClubDatabase* pClub = m_pDatabaseHandler ? m_pDatabaseHandler->GetClubFromID(
                                                              static_cast<ID_CLUB>(p->dwClubId))
                                                        : nullptr;
        switch (p->dwStatus) {
        case 0: {
            p->dwStatus = 1;
            // The club takes as long as its opening asks.
            int nDays = 7 + plat::rand() % 21;
            // The general wait is 7 to 27 days; status 1 makes it one day, 2 gives 7 to 13 and 3
            // gives 7 to 20. The first random number is drawn even when it is replaced, so
            // changing that would shift the draws that follow.
            switch (pClub ? pClub->GetManagerVacancyStatus() : 0) {
            case 1:
                nDays = 1;
                break;
            case 2:
                nDays = 7 + plat::rand() % 7;
                break;
            case 3:
                nDays = 7 + plat::rand() % 14;
                break;
            default:
                break;
            }
            p->Decision = CDate(today.GetValue(), nDays);
            break;
        }
        case 1:
            if (!(today < p->Decision))
                DecideJobApplication(p);
            break;
        case 2:
        case 3:
            // Counted from the decision day: one decided on 1 March and refused stays through 15
            // March and goes on the 16th. An offer not taken up lapses after 28 days.
            if (today > CDate(p->Decision.GetValue(), p->dwStatus == 2 ? 14 : 28))
                RemoveJobApplication(p);
            break;
        default:
            break;
        }
    }
}

STAFFNEGOTIATION* CSaveGame::AddStaffNegotiation(ID_STAFF idStaff, int32_t nOffer)
{
    auto* p = new STAFFNEGOTIATION;
    p->wStaffId = idStaff;
    p->nOffer = nOffer;
    p->Made = Today();
    m_lstNegotiations.AddTail(p);
    return p;
}

STAFFNEGOTIATION* CSaveGame::FindStaffNegotiation(ID_STAFF idStaff) const
{
    for (STAFFNEGOTIATION* p : m_lstNegotiations.Items<STAFFNEGOTIATION>())
        if (p->wStaffId == idStaff)
            return p;
    return nullptr;
}

void CSaveGame::RemoveStaffNegotiation(STAFFNEGOTIATION* pNegotiation)
{
    if (m_lstNegotiations.RemoveItem(pNegotiation))
        delete pNegotiation;
}

int32_t CSaveGame::GetStaffWageBudget(int nPercentage) const
{
    // A share of a year's balance, by the week as staff are paid.
    if (!m_pClub || m_pClub->m_nBankBalance <= 0)
        return 0;
    // Worked in 64 bits because balance times percentage can exceed 32. A balance of 5,200,000 at
    // 30 per cent gives 1,560,000 a year, or 30,000 a week.
    return static_cast<int32_t>(static_cast<int64_t>(m_pClub->m_nBankBalance) * nPercentage / 100 / 52);
}

void CSaveGame::DecideStaffNegotiation(STAFFNEGOTIATION* pNegotiation)
{
    const CStaffDatabase* pStaff = m_pDatabaseHandler ? m_pDatabaseHandler->GetStaffFromID(pNegotiation->wStaffId)
                                                      : nullptr;
    // Before the decision day, or when the man can't be found, the negotiation keeps its status
    // and is tried again on the next run.
    if (Today() < pNegotiation->Decision || !pStaff)
        return;
    // A wage of 0 means that he won't come at this offer, and the negotiation ends at 2.
    const int nAsking = pStaff->GetAcceptedWage(pNegotiation->nOffer);
    if (nAsking == 0) {
        pNegotiation->byStatus = 2;
        PostNews(NEWS_STAFF_TAKEN_ELSEWHERE, m_pClub)->SetSlot(NEWS_SLOT_STAFF, pNegotiation->wStaffId);
        return;
    }
    // A man with a club of his own wants more to come down, less to go up.
    if (pStaff->m_pClub && pStaff->m_pClub != m_pClub && m_pClub &&
        static_cast<int64_t>(nAsking) * (pStaff->m_byRating - m_pClub->GetClubRating() + 100) / 100 >
            pNegotiation->nOffer) {
        // The wage he wants is scaled by the gap between his rating and the club's. Asking 1,000
        // and rated 70, he wants 1,200 from a club rated 50, so 1,100 is turned down; from a club
        // rated 90 he would want 800.
        pNegotiation->byStatus = 2;
        PostNews(NEWS_STAFF_STAYS_PUT, m_pClub)->SetSlot(NEWS_SLOT_STAFF, pNegotiation->wStaffId);
        return;
    }
    // He has said yes. Nobody is hired yet: that happens when UpdateStaffNegotiations finds status
    // 4.
    pNegotiation->byStatus = 3;
    PostNews(NEWS_STAFF_DECIDED, m_pClub)->SetSlot(NEWS_SLOT_STAFF, pNegotiation->wStaffId);
}

// Moves each negotiation on by its status: 0 is new, 1 waiting, 2 refused, 3 agreed by the man, 4
// confirmed, 5 stopped by the club's own limits.
void CSaveGame::UpdateStaffNegotiations()
{
    constexpr int kStaffLimit = 23;
    constexpr int kBudgetPercentage = 30;
    const CDate today = Today();
    bool bBudgetTold = false;
    int32_t nWages = 0;
    // The staff list stores ids in its pointer values, not addresses, so they are cast back and
    // looked up and must not be dereferenced.
    if (m_pClub && m_pDatabaseHandler)
        for (const void* pValue : m_pClub->m_lstStaff.Items<void>())
            if (const CStaffDatabase* pStaff = m_pDatabaseHandler->GetStaffFromID(
                    static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pValue))))
                nWages += static_cast<int32_t>(pStaff->m_dwWage);
    for (LPXLISTNODE pNode = m_lstNegotiations.GetHead(); pNode;) {
        auto* p = static_cast<STAFFNEGOTIATION*>(pNode->pData);
        pNode = pNode->pNext;
        const CStaffDatabase* pStaff = m_pDatabaseHandler ? m_pDatabaseHandler->GetStaffFromID(p->wStaffId) : nullptr;
        switch (p->byStatus) {
        case 0:
            p->byStatus = 1;
            // The answer comes after 7 to 20 days.
            p->Decision = CDate(today.GetValue(), 7 + plat::rand() % 14);
            break;
        case 1:
            // Tested on each run while waiting, not just on the decision day, so a list of 23
            // stops the talks early.
            if (m_pClub && m_pClub->m_lstStaff.GetCount() >= kStaffLimit) {
                p->byStatus = 5;
                PostNews(NEWS_STAFF_LIST_FULL, m_pClub)->SetSlot(NEWS_SLOT_SUBTYPE, pStaff ? pStaff->m_byKind : 0);
            }
            else if (m_pClub && static_cast<int64_t>(nWages) + p->nOffer > GetStaffWageBudget(kBudgetPercentage)) {
                // With a budget of 30,000 a week and wages of 28,000, an offer of 2,500 is too
                // much. Each negotiation over the budget is stopped, but bBudgetTold keeps the
                // news to one letter a run.
                p->byStatus = 5;
                if (!bBudgetTold)
                    PostNews(NEWS_STAFF_WAGE_BUDGET, m_pClub)
                        ->SetSlot(NEWS_SLOT_SUBTYPE, pStaff ? pStaff->m_byKind : 0);
                bBudgetTold = true;
            }
            else
                DecideStaffNegotiation(p);
            break;
        case 2:
        case 3:
        case 5:
            if (today > CDate(p->Decision.GetValue(), p->byStatus == 3 ? 28 : 14))
                RemoveStaffNegotiation(p);
            break;
        case 4:
            // Agreed and confirmed: he joins on the offered wage.
            if (m_pClub && m_pDatabaseHandler && pStaff) {
                // He leaves his old club before he is hired. He is then looked up again, and if he
                // is no longer found nobody joins. A negative offer counts as a wage of 0.
                if (pStaff->m_pClub && pStaff->m_pClub != m_pClub)
                    m_pDatabaseHandler->SackStaff(p->wStaffId);
                if (CStaffDatabase* pJoining = m_pDatabaseHandler->GetStaffFromID(p->wStaffId)) {
                    pJoining->SetAgreedWage(static_cast<uint32_t>(std::max(p->nOffer, 0)));
                    m_pDatabaseHandler->HireStaff(p->wStaffId, m_pClub);
                }
            }
            // The negotiation is finished whether or not he could be hired.
            RemoveStaffNegotiation(p);
            break;
        default:
            break;
        }
    }
}

// ---- board objective ----

int CSaveGame::CheckBoardObjective()
{
    // The method returns 1 for met, 0 for failed and 2 for still open. A value of 1 here means
    // that this call takes the countdown to its end and must decide; with 0 the countdown has
    // already run out and stays there.
    const uint8_t byWas = m_byObjectiveCountdown;
    if (m_byObjectiveCountdown)
        --m_byObjectiveCountdown;
    const CDivisionDatabase* pDivision = m_pClub ? m_pClub->m_pDivision : nullptr;
    const int nPosition = m_pClub ? m_pClub->m_byLeaguePosition : 0;
    // The last place above the relegation zone: 20 clubs with 3 automatic and 1 play-off place
    // give 16.
    const int nSafe = pDivision ? pDivision->GetClubCount() - pDivision->m_byAutomaticRelegations -
                                      pDivision->m_byPlayOffRelegations
                                : 0;
    const bool bBoth = (m_byQualification & 3) == 3;
    switch (m_byObjectiveType) {
    case 3:
        // First place meets this objective on whatever call it is seen; failure is declared on the
        // last one.
        if (m_pClub && nPosition == 1)
            return 1;
        return byWas == 1 ? 0 : 2;
    case 7:
        // Judged on the last two calls. On the one before the end, both bits met is a success and
        // anything less stays open; on the last, less is a failure.
        if (m_byObjectiveCountdown == 1)
            return bBoth ? 1 : 2;
        if (byWas == 1)
            return bBoth ? 1 : 0;
        return 2;
    default:
        break;
    }
    // The remaining types are decided on the last call alone and stay open until then.
    if (byWas != 1)
        return 2;
    if (!m_pClub)
        return 0;
    switch (m_byObjectiveType) {
    case 0:
        return nPosition < 7 ? 1 : 0;
    case 1:
    case 2:
        return nPosition <= nSafe ? 1 : 0;
    case 4:
        // Needs a place above the zone and bank balance plus savings of at least 15,000,000, added
        // in 64 bits so that the sum can't overflow.
        return nPosition <= nSafe && static_cast<int64_t>(m_pClub->m_nBankBalance) + m_nSavings >= 15000000 ? 1 : 0;
    case 5:
        // The cup winners are not recorded on the club yet; the league title
        // alone does not meet this objective.
        return 0;
    case 6:
        return pDivision && pDivision->m_byDivisionNumber == 1 ? 1 : 0;
    default:
        return 0;
    }
}

// ---- event history ----

namespace {

// Tells from an event's kind what its record's pData points to: 1 and 4 a byte array, 2 a loan
// offer, 3 a buy offer, 5 a component schedule, 0 nothing to free. DeleteEventHistoryRecord casts
// by these numbers, so the two must change together.
int EventDataType(int nKind)
{
    if (nKind == 34)
        return 1;
    if (nKind == 15 || (nKind >= 19 && nKind <= 25))
        return 2;
    if (nKind == 3 || nKind == 6 || nKind == 7 || (nKind >= 9 && nKind <= 14))
        return 3;
    if (nKind == 35 || nKind == 36)
        return 4;
    if (nKind >= 30 && nKind <= 33)
        return 5;
    return 0;
}

}  // namespace

// Gives other files the mapping, which itself is hidden in the unnamed namespace.
int SaveGameEventDataType(int nKind)
{
    return EventDataType(nKind);
}

void CSaveGame::AddEventHistoryRecord()
{
    if (!m_pClub || !m_pDatabaseHandler)
        return;
    // Only events without data are copied: the records the others name live
    // in markets and managers that keep their own copies.
    for (const CCountryDatabase* pCountry : m_pDatabaseHandler->GetCountries().Items<CCountryDatabase>())
        for (const CEventsDatabase* pEvent : pCountry->GetEvents().Items<CEventsDatabase>())
            if (pEvent->IsClubEvent(m_pClub) && EventDataType(pEvent->GetType()) == 0) {
                auto* pRecord = new EVENTHISTORYRECORD;
                // The record owns a copy of the event, so it doesn't depend on how long the
                // country keeps its own.
                pRecord->pEvent = new CEventsDatabase(*pEvent);
                m_lstEventHistory.AddTail(pRecord);
            }
}

void CSaveGame::DeleteEventHistoryRecord(EVENTHISTORYRECORD* pRecord)
{
    if (!pRecord)
        return;
    // The kind must be read while the event still exists, as it decides how pData is freed.
    // Deleting through the wrong type would be undefined, hence the exact casts.
    switch (pRecord->pEvent ? EventDataType(pRecord->pEvent->GetType()) : 0) {
    case 1:
    case 4:
        delete[] static_cast<uint8_t*>(pRecord->pData);
        break;
    case 2:
        delete static_cast<CLoanOfferDatabase*>(pRecord->pData);
        break;
    case 3:
        delete static_cast<CBuyOfferDatabase*>(pRecord->pData);
        break;
    case 5:
        delete static_cast<CComponentScheduleDatabase*>(pRecord->pData);
        break;
    default:
        break;
    }
    delete pRecord->pEvent;
    // Takes the record off the list wherever it stands. The loops in FreeLists, LeaveClub and
    // DoPeriodicReview depend on this to reach their end.
    m_lstEventHistory.RemoveItem(pRecord);
    delete pRecord;
}
