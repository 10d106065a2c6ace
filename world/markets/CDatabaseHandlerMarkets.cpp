// The list and loan markets, buy and loan offers, completed moves and the
// markets' daily steps and country events.
#include "world/root/CDatabaseHandler.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/DebugLog.h"
#include "world/markets/CBuyOfferDatabase.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/days/CEventsDatabase.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/markets/CMarketDigest.h"
#include "world/markets/CMarketEntries.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/PersonOwners.h"
#include "platform/Random.h"
#include "world/news/CNewspaperManager.h"
#include "world/humans/CSaveGame.h"
#include "world/money/CContractClauses.h"

namespace {

// An ended offer goes to the human whose club made it, for his offer lists;
// nobody else keeps it.
template <typename Offer>
void KeepEndedOfferOrFree(CSaveGame* pHuman, Offer* pOffer, void (CSaveGame::*take)(Offer*))
{
    if (pHuman)
        (pHuman->*take)(pOffer);
    else
        delete pOffer;
}

// The fee of a completed transfer, paid between the two clubs.
constexpr int kTransferFeeCategory = 87;
constexpr uint16_t kNoLimit = 65535;
// The yearly review of a player's work permit.
constexpr uint8_t kEventWorkPermitReview = 28;
// News to the player's human club of an offer taken back.
constexpr uint16_t kNewsBuyOfferWithdrawn = 198;
constexpr uint16_t kNewsLoanOfferWithdrawn = 199;
// News to the player's human club of a loan offer made for him.
constexpr uint16_t kNewsLoanOfferMade = 197;
// News to a human's club: an offer of its own has run out.
constexpr uint16_t kNewsBuyOfferLapsed = 200;
// News to a human bidder, from the selling club: the bid it accepted has
// lapsed, for want of the contract he was to put to the player, or of his
// word on the move the player agreed to.
constexpr uint16_t kNewsBidLapsedNoTerms = 179;
constexpr uint16_t kNewsBidLapsedUnconfirmed = 180;
constexpr uint16_t kNewsLoanOfferLapsed = 201;
// A player joining a human's club, and leaving one.
constexpr uint16_t kNewsPlayerJoined = 104;
constexpr uint16_t kNewsPlayerLeft = 105;
constexpr uint16_t kNewsReleasedPlayerJoined = 69;
constexpr uint16_t kNewsExchangePlayerJoined = 106;
constexpr uint16_t kNewsExchangePlayerLeft = 107;
constexpr uint8_t kOpen = CBuyOfferDatabase::COUNTDOWN_AWAITING_ANSWER;
// News to a human bidder: the club accepted his bid (a fee-only bid has
// its own letter, with the fee), refused it (the fee-only one is judged by
// the governing body's scale), or refused it for the third time; and the
// player who refused his contract for the third time.
constexpr uint16_t kNewsBidAccepted = 177;
constexpr uint16_t kNewsFeeBidAccepted = 211;
constexpr uint16_t kNewsBidRefused = 178;
constexpr uint16_t kNewsFeeBidRefused = 247;
constexpr uint16_t kNewsBidRefusedLastTime = 212;
// The refusal that names the fee the club would take.
constexpr uint16_t kNewsBidCountered = 181;
constexpr uint16_t kNewsContractRefusedLastTime = 74;
// The refusals, by the club or by the player, after which talks end.
constexpr uint8_t kRefusalsThatEndTalks = 3;
// The events that wait on a human bidder: the raise of a refused bid, the
// contract for the player whose club accepted it.
constexpr uint8_t kEventRaiseBidDue = 6;
constexpr uint8_t kEventContractDue = 13;
// News to a human borrower: the club lends him the player, or turns his
// request down (the plain letter; the lending club's own reasons come with
// its answer); the third refusal is the bid's.
constexpr uint16_t kNewsLoanLent = 192;
constexpr uint16_t kNewsLoanRefused = 190;
// The event that waits on a human borrower whose request was refused.
constexpr uint8_t kEventBetterLoanDue = 21;
// The event that waits on a human lender's answer.
constexpr uint8_t kEventLoanAnswerDue = 22;
// A player's letters, by the strongest of the reasons an offer does not
// attract him (his club's manager, its standing, the players of his
// position there, his playing time, and the three clauses he would expect).
constexpr uint16_t kNewsContractRefusedFor[7] = {70, 70, 72, 73, 208, 209, 210};
// How long a human has to confirm a move the player agreed to, or to put a
// better contract to a player who refused his.
constexpr int kHumanAnswerDays = 21;
// The events that follow one buy offer.
constexpr uint8_t kBuyOfferEvents[] = {3, 6, 7, 9, 10, 11, 12, 13, 14};
// Buy offers left unsettled this long end.
constexpr int kBuyOfferLifeDays = 42;
// Kind of a transfer record of a player given in part exchange.
constexpr uint8_t kTransferKindExchange = 4;

// The loan offer's fields as this code keeps them in the 36-byte record.
struct LoanFields {
    static CDate Date(const CLoanOfferDatabase* p) { return CDate(p->GetWord(0)); }
    static uint32_t Wage(const CLoanOfferDatabase* p) { return p->GetWord(1); }
    static uint16_t Days(const CLoanOfferDatabase* p) { return p->GetHalf(0); }
    static uint16_t Flags(const CLoanOfferDatabase* p) { return p->GetFlags(); }
    static void SetFlags(CLoanOfferDatabase* p, uint16_t w) { p->SetFlags(w); }
    static uint8_t Open(const CLoanOfferDatabase* p) { return p->GetByte(0); }
    static void SetOpen(CLoanOfferDatabase* p, uint8_t by) { p->SetByte(0, by); }
};

void DeleteEventsEverywhere(const CXList& countries, uint8_t byType, uint32_t dwDataID)
{
    const CEventsDatabase* pCurrent = CCountryDatabase::GetCurrentEvent();
    for (CCountryDatabase* pCountry : countries.Items<CCountryDatabase>()) {
        LPXLISTNODE pNode = nullptr;
        CEventsDatabase* pEvent = pCountry->FindEvent(byType, dwDataID, &pNode);
        while (pEvent && pEvent != pCurrent) {
            pCountry->RemoveEvent(pEvent);
            delete pEvent;
            pEvent = pCountry->FindEvent(byType, dwDataID, &pNode);
        }
    }
}

void AddEventOnce(CCountryDatabase* pCountry, uint8_t byType, const CDate& date, uint32_t dwDataID)
{
    if (pCountry && !pCountry->FindEvent(byType, dwDataID))
        pCountry->AddEvent(byType, date, dwDataID);
}

// A human's bid whose time has run out ends: the day's step hands it to his
// ended offers, where he reads why.
void EndBid(const CXList& countries, CBuyOfferDatabase* pOffer)
{
    for (uint8_t byType : kBuyOfferEvents)
        DeleteEventsEverywhere(countries, byType, pOffer->GetOfferID());
    pOffer->SetCountdown(0);
}

// A move goes to the records of the club it leaves and, when the club it
// joins plays in another division, to that division's too.
template <typename Values, typename Add>
void RecordMove(const CClubDatabase* pFrom, const CClubDatabase* pTo, const Values& values, Add add)
{
    CDivisionDatabase* pFromDivision = pFrom ? pFrom->m_pDivision : nullptr;
    CDivisionDatabase* pToDivision = pTo ? pTo->m_pDivision : nullptr;
    if (pFromDivision)
        (pFromDivision->*add)(values);
    if (pToDivision && pToDivision != pFromDivision)
        (pToDivision->*add)(values);
}

// What delisting a player takes with it: kind 3 both his buy and his loan
// offers, kind 4 the buy offers, kind 5 the loan offers.
void WithdrawOffersOfDelisting(CDatabaseHandler& handler, CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode,
                               int nKind)
{
    if (nKind == 3 || nKind == 4)
        handler.WithdrawPlayerBuyOffers(pPlayer, idClub, nMode, false);
    if (nKind == 3 || nKind == 5)
        handler.WithdrawPlayerLoanOffers(pPlayer, idClub, nMode, false);
}

// Takes the player's first listing (as a walk of the market would find it)
// off the market; false when he has none.
template <typename Entry>
bool RemoveFirstListing(CPlayerOfferList<Entry>& market, ID_PLAYER idPlayer)
{
    const auto& nodes = market.OfPlayer(idPlayer);
    if (nodes.empty())
        return false;
    LPXLISTNODE pNode = nodes.front();
    auto* pEntry = static_cast<Entry*>(pNode->pData);
    market.Remove(pNode);
    delete pEntry;
    return true;
}

// The days an entry has waited since the previous day's step: one made by
// today's own work, after the date moved on, has waited none.
int DaysToAge(uint32_t dwMade, const CDate& previous, const CDate& today, int d)
{
    const CDate made(dwMade);
    return dwMade != 0 && made > previous ? std::max(0, today.DaysBetween(made)) : d;
}

// d days more on a market for the listed player; a listing with a limit
// that counts down loses them. True when that runs it out.
template <typename Entry>
bool AgeListing(CPlayerDatabase* pPlayer, Entry* pEntry, int d, bool bCountsDown)
{
    pPlayer->m_wDaysListed = static_cast<uint16_t>(std::min(65535, pPlayer->m_wDaysListed + d));
    if (!bCountsDown || pEntry->GetValue() == kNoLimit)
        return false;
    const int nLeft = pEntry->GetValue() - d;
    pEntry->SetValue(static_cast<uint16_t>(std::max(0, nLeft)));
    return nLeft <= 0;
}

}  // namespace

// ---- the two markets ----

CListMarketEntry* CDatabaseHandler::FindListMarketEntry(ID_PLAYER idPlayer) const
{
    return m_lstListMarket.FindOfPlayer(idPlayer, [](const CListMarketEntry*) { return true; });
}

CLoanMarketEntry* CDatabaseHandler::FindLoanMarketEntry(ID_PLAYER idPlayer) const
{
    return m_lstLoanMarket.FindOfPlayer(idPlayer, [](const CLoanMarketEntry*) { return true; });
}

int CDatabaseHandler::AddPlayerToListMarket(CPlayerDatabase* pPlayer, uint32_t dwAskingPrice, uint8_t byState,
                                            uint16_t wDays)
{
    if (!pPlayer || pPlayer->m_byTransferState != 0 ||
        (byState != PLAYER_TRANSFER_LISTED && byState != PLAYER_TRANSFER_LEAVING))
        return 2;
    if (byState == PLAYER_TRANSFER_LEAVING) {
        dwAskingPrice = 0;
        wDays = kNoLimit;
    }
    if (IsClubHumanManaged(pPlayer->m_pClub) && pPlayer->m_pCountry)
        pPlayer->m_pCountry->AddEvent(4, CDate(m_GameDate.GetValue(), 1), pPlayer->m_idPerson);
    pPlayer->m_byTransferState = byState;
    pPlayer->m_dwAskingPrice = dwAskingPrice;
    pPlayer->m_wDaysListed = 0;
    auto* pEntry = new CListMarketEntry(dwAskingPrice, pPlayer->m_idPerson, wDays, byState);
    pEntry->SetMadeDate(m_GameDate.GetValue());
    m_lstListMarket.AddTail(pEntry);
    return 0;
}

int CDatabaseHandler::AddPlayerToLoanMarket(CPlayerDatabase* pPlayer, uint16_t wDays)
{
    if (!pPlayer || pPlayer->m_byTransferState != 0)
        return 2;
    pPlayer->m_byTransferState = 2;
    pPlayer->m_wDaysListed = 0;
    auto* pEntry = new CLoanMarketEntry(pPlayer->m_idPerson, wDays);
    pEntry->SetMadeDate(m_GameDate.GetValue());
    m_lstLoanMarket.AddTail(pEntry);
    if (IsClubHumanManaged(pPlayer->m_pClub) && pPlayer->m_pCountry)
        pPlayer->m_pCountry->AddEvent(16, CDate(m_GameDate.GetValue(), 1), pPlayer->m_idPerson);
    return 0;
}

bool CDatabaseHandler::RemovePlayerFromListMarket(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, int nKind)
{
    if (!pPlayer)
        return false;
    WithdrawOffersOfDelisting(*this, pPlayer, idClub, nMode, nKind);
    if (pPlayer->m_byTransferState != PLAYER_TRANSFER_LISTED && pPlayer->m_byTransferState != PLAYER_TRANSFER_LEAVING)
        return false;
    if (!RemoveFirstListing(m_lstListMarket, pPlayer->m_idPerson))
        return false;
    if (pPlayer->m_pCountry)
        DeleteEventsEverywhere(m_lstCountries, 4, pPlayer->m_idPerson);
    pPlayer->m_byTransferState = 0;
    pPlayer->m_wDaysListed = 0;
    return true;
}

bool CDatabaseHandler::RemovePlayerFromLoanMarket(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, int nKind)
{
    if (!pPlayer)
        return false;
    WithdrawOffersOfDelisting(*this, pPlayer, idClub, nMode, nKind);
    if (pPlayer->m_byTransferState != 2 || !RemoveFirstListing(m_lstLoanMarket, pPlayer->m_idPerson))
        return false;
    DeleteEventsEverywhere(m_lstCountries, 16, pPlayer->m_idPerson);
    pPlayer->m_byTransferState = 0;
    pPlayer->m_wDaysListed = 0;
    return true;
}

void CDatabaseHandler::RemoveRetiredFromMarkets(CPlayerDatabase* pPlayer)
{
    if (!pPlayer)
        return;
    RemovePlayerFromListMarket(pPlayer, 0, 2, 3);
    RemovePlayerFromLoanMarket(pPlayer, 0, 2, 3);
    WithdrawPlayerBuyOffers(pPlayer, 0, 2, false);
    WithdrawPlayerLoanOffers(pPlayer, 0, 2, false);
    RemoveListItems<PENDINGTRANSFER>(
        m_lstPendingTransfers,
        [pPlayer](const PENDINGTRANSFER* pPending) {
            return pPending->pOffer && pPending->pOffer->GetPlayerID() == pPlayer->m_idPerson;
        },
        [](PENDINGTRANSFER* pPending) {
            delete pPending->pOffer;
            delete pPending;
        });
}

bool CDatabaseHandler::RetirePlayer(CPlayerDatabase* pPlayer)
{
    if (!pPlayer || !(pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING))
        return false;
    LPITEMPLAYERINFORMATION pEntry = GetPlayerInformation(pPlayer->m_idPerson);
    if (!pEntry || pEntry->pPlayer != pPlayer || (pEntry->dwFlags & PLAYERINFO_RETIRED))
        return false;
    RemoveRetiredFromMarkets(pPlayer);
    if (pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN)
        TransferPlayerLoan(pPlayer, 0, false, 0);
    CClubDatabase* pClub = pPlayer->m_pClub;
    const uint8_t bySquadNumber = pPlayer->m_bySquadNumber;
    // A free player leaves his country's list, which held him.
    CCountryDatabase* pFreeList =
        !pClub && pPlayer->m_pCountry && pPlayer->m_pCountry->RemoveCountryPlayer(pPlayer) ? pPlayer->m_pCountry : nullptr;
    if (pClub) {
        pClub->RemovePlayer(pPlayer, true);
        pClub->RemoveTransferTargetByPlayer(pPlayer->m_idPerson);
        // A human's team sheet lets go of him while his record still exists.
        if (CSaveGame* pHuman = GetSaveGameForClub(pClub))
            pHuman->OnPlayerLeft(pPlayer);
    }
    if (IsDebugLogOn())
        DebugLog(2, "[CDatabaseHandler::RetirePlayer] %s retires from %s", pPlayer->GetShortName(),
                 pClub ? pClub->GetName() : "no club");
    if (!SavePlayerRetired(pEntry)) {
        DebugLog(0, "[CDatabaseHandler::RetirePlayer] %s could not be written to the retired file and stays",
                 pPlayer->GetShortName());
        if (pClub) {
            pPlayer->m_bySquadNumber = bySquadNumber;
            pClub->AddPlayer(pPlayer, false);
            pClub->UpdateSquadAverages();
        }
        if (pFreeList)
            pFreeList->AddCountryPlayer(pPlayer);
        return false;
    }
    if (pClub)
        pClub->UpdateSquadAverages();
    return true;
}

// ---- offers ----

int CDatabaseHandler::CountOpenBuyOffers(ID_PLAYER idPlayer) const
{
    int n = 0;
    for (LPXLISTNODE pNode : m_lstBuyOffers.OfPlayer(idPlayer))
        n += static_cast<const CBuyOfferDatabase*>(pNode->pData)->GetCountdown() != 0;
    return n;
}

int CDatabaseHandler::CountOpenLoanOffers(ID_PLAYER idPlayer) const
{
    int n = 0;
    for (LPXLISTNODE pNode : m_lstLoanOffers.OfPlayer(idPlayer))
        n += LoanFields::Open(static_cast<const CLoanOfferDatabase*>(pNode->pData)) != 0;
    return n;
}

bool CDatabaseHandler::HasOfferAwaitingAnswer(const CClubDatabase* pClub)
{
    if (!pClub)
        return false;
    auto owns = [&](ID_PLAYER idPlayer, bool bExtension) {
        const CPlayerDatabase* pPlayer = GetPlayerFromID(idPlayer);
        if (!pPlayer)
            return false;
        return bExtension ? pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN && pPlayer->m_wLoanClubId == pClub->m_wClubId
                          : pPlayer->m_pClub == pClub;
    };
    for (const CBuyOfferDatabase* p : m_lstBuyOffers.Items<CBuyOfferDatabase>())
        if (!(p->GetFlags() & BUYOFFER_ANSWERED) && owns(p->GetPlayerID(), false))
            return true;
    for (const CLoanOfferDatabase* p : m_lstLoanOffers.Items<CLoanOfferDatabase>())
        if (!(p->GetFlags() & LOANOFFER_ANSWERED) && owns(p->GetPlayerID(), p->GetKind() == 1))
            return true;
    return false;
}

CBuyOfferDatabase* CDatabaseHandler::GetBuyOffer(ID_PLAYER idPlayer, ID_CLUB idClub) const
{
    return m_lstBuyOffers.FindOfPlayer(idPlayer,
                                       [&](const CBuyOfferDatabase* p) { return p->GetBiddingClubID() == idClub; });
}

CLoanOfferDatabase* CDatabaseHandler::GetLoanOffer(ID_PLAYER idPlayer, ID_CLUB idClub) const
{
    return m_lstLoanOffers.FindOfPlayer(idPlayer, [&](const CLoanOfferDatabase* p) { return p->GetClubID() == idClub; });
}

CBuyOfferDatabase* CDatabaseHandler::FindBuyOfferByID(uint32_t dwOfferID) const
{
    return m_lstBuyOffers.List().FindItem<CBuyOfferDatabase>(
        [&](const CBuyOfferDatabase* p) { return p->GetOfferID() == dwOfferID; });
}

CLoanOfferDatabase* CDatabaseHandler::FindLoanOfferByID(uint32_t dwOfferID) const
{
    return m_lstLoanOffers.List().FindItem<CLoanOfferDatabase>(
        [&](const CLoanOfferDatabase* p) { return p->GetOfferID() == dwOfferID; });
}

bool CDatabaseHandler::IsPendingTransfer(ID_PLAYER idPlayer) const
{
    for (const PENDINGTRANSFER* p : m_lstPendingTransfers.Items<PENDINGTRANSFER>())
        if (p->pOffer && p->pOffer->GetPlayerID() == idPlayer)
            return true;
    return false;
}

int CDatabaseHandler::MakeBuyOfferToClub(CPlayerDatabase* pPlayer, CClubDatabase* pClub, int32_t nTotal,
                                         const uint32_t* pTerms, uint32_t dwValue1, uint32_t dwValue2)
{
    if (!pPlayer || !pClub || pPlayer->IsRetired() || (pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING) || nTotal < 0)
        return 2;
    if (pPlayer->m_pClub == pClub)
        return OfferNewContract(pPlayer, pClub);
    if ((pPlayer->m_dwFlags & (PLAYER_FLAG_NOT_FOR_SALE | PLAYER_FLAG_NEWLY_SIGNED)) &&
        nTotal < static_cast<int64_t>(pPlayer->m_dwAskingPrice)) {
        DebugLog(1, "[CDatabaseHandler::MakeBuyOfferToClub] Player has just been bought or not for sale and the offer "
                    "is less than asking price");
        return 2;
    }
    // A human's bid made again replaces his standing one; a computer club
    // bids once.
    CBuyOfferDatabase* pStanding = GetBuyOffer(pPlayer->m_idPerson, pClub->GetID());
    if (IsPendingTransfer(pPlayer->m_idPerson) || (pStanding && !IsClubHumanManaged(pClub)) ||
        (!pStanding && CountOpenBuyOffers(pPlayer->m_idPerson) > 6))
        return 2;
    if (pClub->m_pCountry && !pClub->m_pCountry->IsTransferWindowOpenToday())
        return 2;
    if (pClub->MustRefusePurchase(pPlayer, nTotal, GetSaveGameForClub(pPlayer->m_pClub)))
        return 2;
    CBuyOfferDatabase* pOffer = pStanding;
    if (pStanding) {
        const uint32_t dwOfferID = pStanding->GetOfferID();
        for (uint8_t byType : kBuyOfferEvents)
            DeleteEventsEverywhere(m_lstCountries, byType, dwOfferID);
        // The talks go on: the refusals of the club and of the player
        // still count towards the three that end them.
        const uint8_t byClubRefusals = pStanding->GetClubAnswer();
        const uint16_t wCounters = pStanding->GetValue122();
        *pStanding = CBuyOfferDatabase();
        pStanding->SetOfferID(dwOfferID);
        pStanding->SetClubAnswer(byClubRefusals);
        pStanding->SetValue122(wCounters);
    } else {
        pOffer = new CBuyOfferDatabase;
        pOffer->SetOfferID(++m_dwOfferID);
    }
    pOffer->SetPlayerID(pPlayer->m_idPerson);
    pOffer->SetBiddingClubID(pClub->GetID());
    pOffer->SetSecondParty(GetClubIdOf(pPlayer->m_pClub));
    pOffer->SetValue100(static_cast<uint32_t>(nTotal));
    pOffer->SetValue108(dwValue1);
    pOffer->SetValue116(dwValue2);
    bool bTerms = false;
    for (int i = 0; pTerms && i < CBuyOfferDatabase::TERMS; ++i) {
        pOffer->SetTerm(i, pTerms[i]);
        bTerms |= pTerms[i] != 0;
    }
    pOffer->SetFeeOnly(!bTerms && nTotal > 0);
    pOffer->SetCountdown(kOpen);
    pOffer->SetMadeDate(m_GameDate.GetValue());
    // The lists are kept by player: a new offer joins once it names him.
    if (!pStanding) {
        m_lstBuyOffers.AddTail(pOffer);
        ++m_nBuyOfferCount;
    }
    // A player with a club: his club answers in a day; a free player weighs
    // the offer himself once a contract is proposed.
    if (pPlayer->m_pClub)
        AddEventOnce(pPlayer->m_pCountry, 5, CDate(m_GameDate.GetValue(), 1), pPlayer->m_idPerson);
    else
        pClub->ProposeBuyContract(pOffer);
    return 0;
}

int CDatabaseHandler::OfferNewContract(CPlayerDatabase* pPlayer, CClubDatabase* pClub)
{
    // His own club has no fee to agree: the offer starts agreed with the
    // club and waits for the contract put to him.
    if (IsPendingTransfer(pPlayer->m_idPerson) || GetBuyOffer(pPlayer->m_idPerson, pClub->GetID()))
        return 2;
    auto* pOffer = new CBuyOfferDatabase;
    pOffer->SetOfferID(++m_dwOfferID);
    pOffer->SetPlayerID(pPlayer->m_idPerson);
    pOffer->SetBiddingClubID(pClub->GetID());
    pOffer->SetSecondParty(pClub->GetID());
    pOffer->SetFlags(BUYOFFER_ANSWERED);
    pOffer->SetClubAnswer(0);
    pOffer->SetCountdown(kOpen);
    m_lstBuyOffers.AddTail(pOffer);
    ++m_nBuyOfferCount;
    return 0;
}

int CDatabaseHandler::MakeLoanOffer(CPlayerDatabase* pPlayer, uint8_t byKind, ID_CLUB idClub, uint16_t wDays,
                                    uint32_t dwWage)
{
    CClubDatabase* pClub = GetClubFromID(idClub);
    if (!pPlayer || !pClub)
        return 2;
    if ((pPlayer->m_pClub == pClub && pPlayer->m_byTransferState != PLAYER_TRANSFER_ON_LOAN) ||
        IsPendingTransfer(pPlayer->m_idPerson))
        return 2;
    CLoanOfferDatabase* pOffer = GetLoanOffer(pPlayer->m_idPerson, idClub);
    const bool bHuman = IsClubHumanManaged(pClub);
    if (pOffer) {
        pOffer->SetWord(0, m_GameDate.GetValue());
        pOffer->SetHalf(0, wDays);
        pOffer->SetWord(1, dwWage);
        LoanFields::SetFlags(pOffer, 0);
        LoanFields::SetOpen(pOffer, kOpen);
        DeleteEventsEverywhere(m_lstCountries, kEventBetterLoanDue, pOffer->GetOfferID());
        // A human lender's three weeks to answer start again with the
        // request he is to answer.
        if (IsClubHumanManaged(pPlayer->m_pClub))
            DeleteEventsEverywhere(m_lstCountries, kEventLoanAnswerDue, pOffer->GetOfferID());
    } else {
        if (!bHuman && CountOpenLoanOffers(pPlayer->m_idPerson) > 5)
            return 2;
        pOffer = new CLoanOfferDatabase;
        pOffer->SetOfferID(++m_dwLoanOfferID);
        pOffer->SetKind(byKind);
        pOffer->SetClubID(idClub);
        pOffer->SetPlayerID(pPlayer->m_idPerson);
        pOffer->SetWord(0, m_GameDate.GetValue());
        pOffer->SetHalf(0, wDays);
        pOffer->SetWord(1, dwWage);
        LoanFields::SetOpen(pOffer, kOpen);
        m_lstLoanOffers.AddTail(pOffer);
        ++m_nLoanOfferCount;
    }
    if (bHuman && pClub->m_pCountry)
        pClub->m_pCountry->AddEvent(15, CDate(m_GameDate.GetValue(), 1), pOffer->GetOfferID());
    if (pPlayer->m_pClub) {
        if (IsClubHumanManaged(pPlayer->m_pClub)) {
            if (CNewsItem* pItem = pPlayer->m_pClub->AddNewsItem(kNewsLoanOfferMade)) {
                pItem->SetSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
                pItem->SetSlot(NEWS_SLOT_CLUB_B, idClub);
                pItem->SetSlot(NEWS_SLOT_VALUE, pOffer->GetOfferID());
            }
        }
        else if (byKind == 0)
            AddEventOnce(pPlayer->m_pCountry, 17, CDate(m_GameDate.GetValue(), 7), pPlayer->m_idPerson);
        else if (pPlayer->m_pCountry)
            pPlayer->m_pCountry->AddEvent(19, CDate(m_GameDate.GetValue(), 7), pOffer->GetOfferID());
    }
    return 0;
}

int CDatabaseHandler::WithdrawBuyOffer(ID_PLAYER idPlayer, ID_CLUB idClub, bool bNotify)
{
    CBuyOfferDatabase* pOffer = GetBuyOffer(idPlayer, idClub);
    if (!pOffer)
        return 2;
    for (uint8_t byType : kBuyOfferEvents)
        DeleteEventsEverywhere(m_lstCountries, byType, pOffer->GetOfferID());
    if (bNotify)
        if (CPlayerDatabase* pPlayer = GetPlayerFromID(idPlayer); pPlayer && pPlayer->m_pClub)
            if (CNewsItem* pItem = pPlayer->m_pClub->AddNewsItem(kNewsBuyOfferWithdrawn))
                pItem->SetSlot(NEWS_SLOT_PERSON, idPlayer);
    m_lstBuyOffers.Remove(m_lstBuyOffers.Find(pOffer));
    delete pOffer;
    --m_nBuyOfferCount;
    return 0;
}

int CDatabaseHandler::WithdrawLoanOffer(ID_PLAYER idPlayer, ID_CLUB idClub, bool bNotify)
{
    CLoanOfferDatabase* pOffer = GetLoanOffer(idPlayer, idClub);
    if (!pOffer)
        return 2;
    for (uint8_t byType : {6, 15, 19, 20, 22, 23, 24, 25})
        DeleteEventsEverywhere(m_lstCountries, byType, pOffer->GetOfferID());
    if (bNotify)
        if (CPlayerDatabase* pPlayer = GetPlayerFromID(idPlayer); pPlayer && pPlayer->m_pClub)
            if (CNewsItem* pItem = pPlayer->m_pClub->AddNewsItem(kNewsLoanOfferWithdrawn))
                pItem->SetSlot(NEWS_SLOT_PERSON, idPlayer);
    m_lstLoanOffers.Remove(m_lstLoanOffers.Find(pOffer));
    delete pOffer;
    --m_nLoanOfferCount;
    return 0;
}

void CDatabaseHandler::WithdrawPlayerBuyOffers(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, bool bKeep)
{
    if (!pPlayer)
        return;
    // A copy: removing an offer changes the player's nodes.
    const std::vector<LPXLISTNODE> nodes = m_lstBuyOffers.OfPlayer(pPlayer->m_idPerson);
    for (LPXLISTNODE pNode : nodes) {
        auto* pOffer = static_cast<CBuyOfferDatabase*>(pNode->pData);
        DeleteEventsEverywhere(m_lstCountries, 14, pOffer->GetOfferID());
        // A human's bid that ends this way reads as refused by whoever
        // had not yet said yes.
        if (IsClubHumanManaged(GetClubFromID(pOffer->GetBiddingClubID())) &&
            !IsClubHumanManaged(GetClubFromID(idClub))) {
            if (!(pOffer->GetFlags() & BUYOFFER_ANSWERED)) {
                pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | BUYOFFER_ANSWERED));
                pOffer->SetClubAnswer(1);
            } else if (pOffer->GetClubAnswer() == 0) {
                pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | BUYOFFER_PLAYER_ANSWERED));
                pOffer->SetPlayerAnswer(1);
            }
        }
        const bool bKept = bKeep && pOffer->GetBiddingClubID() == idClub;
        if (nMode == 1) {
            if (bKept)
                pOffer->SetFinished(true);
            else
                pOffer->SetCountdown(0);
        } else if (!bKept) {
            m_lstBuyOffers.Remove(pNode);
            --m_nBuyOfferCount;
            // A human bidder keeps his bid among his ended offers, and hears
            // that the deal is off, rather than losing it without a word.
            CClubDatabase* pBidder = GetClubFromID(pOffer->GetBiddingClubID());
            CSaveGame* pHuman = pBidder && pBidder != pPlayer->m_pClub ? GetSaveGameForClub(pBidder) : nullptr;
            if (pHuman && pOffer->GetCountdown() != 0)
                if (CNewsItem* pItem = pBidder->AddNewsItem(kNewsBuyOfferWithdrawn)) {
                    pItem->SetSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
                    if (pOffer->GetSecondParty())
                        pItem->SetSlot(NEWS_SLOT_CLUB_B, pOffer->GetSecondParty());
                }
            KeepEndedOfferOrFree(pHuman, pOffer, &CSaveGame::TakeEndedBuyOffer);
        }
    }
}

void CDatabaseHandler::WithdrawPlayerLoanOffers(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, bool bKeep)
{
    if (!pPlayer)
        return;
    // A copy: removing an offer changes the player's nodes.
    const std::vector<LPXLISTNODE> nodes = m_lstLoanOffers.OfPlayer(pPlayer->m_idPerson);
    for (LPXLISTNODE pNode : nodes) {
        auto* pOffer = static_cast<CLoanOfferDatabase*>(pNode->pData);
        for (uint8_t byType : {19, 20, 25})
            DeleteEventsEverywhere(m_lstCountries, byType, pOffer->GetOfferID());
        const bool bKept = bKeep && pOffer->GetClubID() == idClub;
        if (nMode == 1) {
            if (bKept)
                pOffer->SetByte(1, 1);
            else
                LoanFields::SetOpen(pOffer, 0);
        } else if (!bKept) {
            m_lstLoanOffers.Remove(pNode);
            --m_nLoanOfferCount;
            delete pOffer;
        }
    }
}

// ---- completed moves ----

int CDatabaseHandler::TransferPlayer(CBuyOfferDatabase* pOffer)
{
    if (!pOffer)
        return 2;
    CPlayerDatabase* pPlayer = GetPlayerFromID(pOffer->GetPlayerID());
    CClubDatabase* pBuyer = GetClubFromID(pOffer->GetBiddingClubID());
    if (pPlayer && pBuyer && pPlayer->m_pClub == pBuyer && (pOffer->GetFlags() & BUYOFFER_CONTRACT_PROPOSED) &&
        !(pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING))
        return SignNewContract(pPlayer, pOffer);
    if (!pPlayer || !pBuyer || pPlayer->m_pClub == pBuyer || (pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING)) {
        DebugLog(1, "[CDatabaseHandler::TransferPlayer] Offer %u can no longer be completed", pOffer->GetOfferID());
        return 2;
    }
    // Several players may accept one club's offers on the same day: the
    // squad limit is checked again when each move completes.
    if (pBuyer->MustRefusePurchase(pPlayer, 0, nullptr)) {
        DebugLog(1, "[CDatabaseHandler::TransferPlayer] %s has no room for %s", pBuyer->m_szName,
                 pPlayer->GetShortName());
        return 2;
    }
    if (LPXLISTNODE pNode = m_lstBuyOffers.Find(pOffer)) {
        m_lstBuyOffers.Remove(pNode);
        --m_nBuyOfferCount;
    }
    // A country whose window is shut holds the move until the window opens.
    CDate windowEnd;
    if (pBuyer->m_pCountry && !pBuyer->m_pCountry->GetTransferWindowState(&windowEnd)) {
        AddPendingTransfer(CDate(windowEnd.GetValue(), 1).GetValue(), pOffer);
        return 0;
    }
    CClubDatabase* pSeller = pPlayer->m_pClub;
    const bool bFree = pPlayer->m_byTransferState == PLAYER_TRANSFER_LEAVING || !pSeller;
    const int32_t nFee = bFree ? 0 : static_cast<int32_t>(pOffer->GetValue100());
    if (pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN)
        TransferPlayerLoan(pPlayer, 0, false, 0);
    AnnouncePlayerMove(pPlayer, pBuyer, false);
    const uint8_t byListing = pPlayer->m_byTransferState;
    RemovePlayerFromListMarket(pPlayer, 0, 2, 3);
    RemovePlayerFromLoanMarket(pPlayer, 0, 2, 3);
    WithdrawPlayerBuyOffers(pPlayer, 0, 2, false);
    WithdrawPlayerLoanOffers(pPlayer, 0, 2, false);

    if (!pSeller && pPlayer->m_pCountry)
        pPlayer->m_pCountry->RemoveCountryPlayer(pPlayer);
    if (pSeller)
        CContractClauses(*pSeller).PayOutstandingInstalments(*pPlayer);
    // A fee in instalments: the first now, with what rounding leaves over,
    // the rest month by month from the player's terms (his new club's
    // finance run).
    const int nInstalments = static_cast<int>(pOffer->GetTerm(PLAYER_TERMS_COUNTS) & 0xFF);
    const int64_t nInstalment = pOffer->GetTerm(PLAYER_TERMS_INSTALMENT);
    const bool bByInstalments =
        nFee > 0 && pSeller && nInstalments > 1 && nInstalment > 0 && nInstalment * (nInstalments - 1) < nFee;
    const int32_t nPaidNow =
        bByInstalments ? static_cast<int32_t>(nFee - nInstalment * (nInstalments - 1)) : nFee;
    for (int i = 0; i < PLAYER_TRANSFER_BLOCK_WORDS; ++i)
        pPlayer->m_adwTransferBlock[i] = bFree ? 0 : pOffer->GetTerm(i);
    uint32_t& dwCounts = pPlayer->m_adwTransferBlock[PLAYER_TERMS_COUNTS];
    dwCounts = (dwCounts & ~0xFFu) | static_cast<uint32_t>(bByInstalments ? nInstalments - 1 : 0);
    pPlayer->m_adwTransferBlock[PLAYER_TERMS_FORMER_CLUB] = pSeller ? pSeller->m_wClubId : 0;
    if (pSeller) {
        pSeller->NoteFeeOfSecondKind(pPlayer, nFee);
        pSeller->RemovePlayer(pPlayer, true);
        // A human's team sheet and squad list let go of him.
        if (CSaveGame* pHuman = GetSaveGameForClub(pSeller))
            pHuman->OnPlayerLeft(pPlayer);
        pSeller->AddFinanceTransaction(kTransferFeeCategory, nPaidNow, 0, pPlayer->m_idPerson, pBuyer->m_wClubId);
        pSeller->RemoveTransferTargetByPlayer(pPlayer->m_idPerson);
    }
    pBuyer->AddFinanceTransaction(kTransferFeeCategory, 0, nPaidNow, pPlayer->m_idPerson,
                                  pSeller ? pSeller->m_wClubId : 0);
    pBuyer->NoteFeeOfFirstKind(pPlayer, nFee, pSeller);
    pPlayer->m_bySquadNumber = pBuyer->GetLowestFreeSquadNumber();
    pBuyer->AddPlayer(pPlayer, true);
    pBuyer->RemoveTransferTargetByPlayer(pPlayer->m_idPerson);
    // The cups he has played in this season are closed to him at his new
    // club, and his new country decides on his permit.
    pPlayer->CarryCupTies();
    DeleteEventsEverywhere(m_lstCountries, kEventWorkPermitReview, pPlayer->m_idPerson);
    pPlayer->DoWorkPermitTest();
    if (pOffer->GetFlags() & BUYOFFER_CONTRACT_PROPOSED) {
        uint32_t adwWords[CBuyOfferDatabase::CONTRACT_WORDS];
        for (int i = 0; i < CBuyOfferDatabase::CONTRACT_WORDS; ++i)
            adwWords[i] = pOffer->GetContractWord(i);
        CPlayerDatabase::UnpackContract(adwWords, pPlayer->m_Contract);
    } else {
        pPlayer->GenerateContract(pPlayer->m_Contract, pBuyer->m_pDivision, pBuyer, false);
    }
    pPlayer->DrawContractClauses();
    pPlayer->m_dwAskingPrice = 0;
    pPlayer->m_byTransferState = 0;
    // His old club's release does not follow him.
    pPlayer->m_dwFlags &= ~PLAYER_FLAG_RELEASED;
    pPlayer->AddCareerEntry(pBuyer, true);
    pBuyer->UpdateSquadAverages();
    if (pSeller)
        pSeller->UpdateSquadAverages();
    TRANSFERHISTORYVALUES record;
    record.dwValue0 = pPlayer->m_idPerson;
    record.dwValue1 = static_cast<uint32_t>(nFee);
    record.wValue0 = pSeller ? pSeller->m_wClubId : 0;
    record.wValue1 = pBuyer->m_wClubId;
    record.date = m_GameDate;
    record.byValue = byListing;
    RecordMove(pSeller, pBuyer, record, &CDivisionDatabase::AddTransferRecord);
    DebugLog(2, "[CDatabaseHandler::TransferPlayer] %s moves from %s to %s for %d", pPlayer->GetShortName(),
             pSeller ? pSeller->GetName() : "no club", pBuyer->GetName(), nFee);
    // The buyer's player offered in part exchange goes the other way.
    if (CPlayerDatabase* pExchange = pSeller ? GetPlayerFromID(pOffer->GetExchangePlayerID()) : nullptr;
        pExchange && pExchange != pPlayer)
        TransferPlayerExchange(pExchange, pBuyer, pSeller);
    delete pOffer;
    return 0;
}

void CDatabaseHandler::AnnouncePlayerMove(const CPlayerDatabase* pPlayer, const CClubDatabase* pNewClub, bool bExchange)
{
    const CClubDatabase* pOldClub = pPlayer ? pPlayer->m_pClub : nullptr;
    if (!pPlayer || !pNewClub || pNewClub == pOldClub)
        return;
    // A player out of contract or on the free list has no club to part with.
    const bool bReleased = !pOldClub || (!bExchange && pPlayer->m_byTransferState == PLAYER_TRANSFER_LEAVING);
    const uint16_t wJoined =
        bExchange ? kNewsExchangePlayerJoined : bReleased ? kNewsReleasedPlayerJoined : kNewsPlayerJoined;
    if (CNewsItem* pItem = pNewClub->AddNewsItem(wJoined)) {
        pItem->SetSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
        if (!bReleased)
            pItem->SetSlot(NEWS_SLOT_CLUB_B, pOldClub->m_wClubId);
    }
    if (!bReleased)
        if (CNewsItem* pItem = pOldClub->AddNewsItem(bExchange ? kNewsExchangePlayerLeft : kNewsPlayerLeft)) {
            pItem->SetSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
            pItem->SetSlot(NEWS_SLOT_CLUB_B, pNewClub->m_wClubId);
        }
}

int CDatabaseHandler::SignNewContract(CPlayerDatabase* pPlayer, CBuyOfferDatabase* pOffer)
{
    uint32_t adwWords[CBuyOfferDatabase::CONTRACT_WORDS];
    for (int i = 0; i < CBuyOfferDatabase::CONTRACT_WORDS; ++i)
        adwWords[i] = pOffer->GetContractWord(i);
    CPlayerDatabase::UnpackContract(adwWords, pPlayer->m_Contract);
    pPlayer->m_dwFlags &= ~PLAYER_FLAG_CONTRACT_REQUEST;
    DebugLog(2, "[CDatabaseHandler::TransferPlayer] %s signs a new contract", pPlayer->GetShortName());
    WithdrawBuyOffer(pPlayer->m_idPerson, pOffer->GetBiddingClubID(), false);
    return 0;
}

bool CDatabaseHandler::TransferPlayerExchange(CPlayerDatabase* pPlayer, CClubDatabase* pOfferingClub,
                                              CClubDatabase* pReceiver)
{
    if (!pPlayer || !pOfferingClub || !pReceiver || pPlayer->m_pClub != pOfferingClub) {
        DebugLog(0, "[CDatabaseHandler::TransferPlayerExchange] The player to exchange does not belong to the club that "
                    "made the offer!");
        return false;
    }
    if (pReceiver == pOfferingClub)
        return false;
    if (pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN)
        TransferPlayerLoan(pPlayer, 0, false, 0);
    AnnouncePlayerMove(pPlayer, pReceiver, true);
    RemovePlayerFromLoanMarket(pPlayer, 0, 2, 5);
    RemovePlayerFromListMarket(pPlayer, 0, 2, 3);
    pOfferingClub->RemovePlayer(pPlayer, true);
    pOfferingClub->RemoveTransferTargetByPlayer(pPlayer->m_idPerson);
    if (CSaveGame* pHuman = GetSaveGameForClub(pOfferingClub))
        pHuman->OnPlayerLeft(pPlayer);
    pPlayer->m_bySquadNumber = pReceiver->GetLowestFreeSquadNumber();
    pReceiver->AddPlayer(pPlayer, true);
    pReceiver->RemoveTransferTargetByPlayer(pPlayer->m_idPerson);
    pPlayer->CarryCupTies();
    DeleteEventsEverywhere(m_lstCountries, kEventWorkPermitReview, pPlayer->m_idPerson);
    pPlayer->DoWorkPermitTest();
    pPlayer->RemoveAllMatchInformation();
    CContractClauses(*pOfferingClub).PayOutstandingInstalments(*pPlayer);
    pPlayer->AddCareerEntry(pReceiver, true);
    // He comes in exchange: no terms of his own move.
    std::fill(std::begin(pPlayer->m_adwTransferBlock), std::end(pPlayer->m_adwTransferBlock), 0u);
    pPlayer->GenerateContract(pPlayer->m_Contract, pReceiver->m_pDivision, pReceiver, false);
    pPlayer->DrawContractClauses();
    pPlayer->m_dwAskingPrice = 0;
    pPlayer->m_byTransferState = 0;
    pPlayer->m_dwFlags &= ~PLAYER_FLAG_RELEASED;
    pReceiver->UpdateSquadAverages();
    pOfferingClub->UpdateSquadAverages();
    TRANSFERHISTORYVALUES record;
    record.dwValue0 = pPlayer->m_idPerson;
    record.dwValue1 = 0;
    record.wValue0 = pOfferingClub->m_wClubId;
    record.wValue1 = pReceiver->m_wClubId;
    record.date = m_GameDate;
    record.byValue = kTransferKindExchange;
    RecordMove(pOfferingClub, pReceiver, record, &CDivisionDatabase::AddTransferRecord);
    DebugLog(2, "[CDatabaseHandler::TransferPlayerExchange] %s goes from %s to %s in exchange",
             pPlayer->GetShortName(), pOfferingClub->GetName(), pReceiver->GetName());
    return true;
}

int CDatabaseHandler::MakeOfferToPlayer(ID_PLAYER idPlayer, ID_CLUB idClub, const PLAYERCONTRACT& contract)
{
    CBuyOfferDatabase* pOffer = GetBuyOffer(idPlayer, idClub);
    if (!pOffer) {
        DebugLog(0, "[CDatabaseHandler::MakeOfferToPlayer] : Can't find the appropriate offer!");
        return 2;
    }
    pOffer->SetFlags(static_cast<uint16_t>((pOffer->GetFlags() & ~(BUYOFFER_PLAYER_ANSWERED | BUYOFFER_PROPOSAL_KEPT)) |
                                           BUYOFFER_CONTRACT_PROPOSED));
    uint32_t adwWords[CBuyOfferDatabase::CONTRACT_WORDS];
    CPlayerDatabase::PackContract(contract, adwWords);
    for (int i = 0; i < CBuyOfferDatabase::CONTRACT_WORDS; ++i)
        pOffer->SetContractWord(i, adwWords[i]);
    CPlayerDatabase* pPlayer = GetPlayerFromID(idPlayer);
    if (pPlayer)
        AddEventOnce(pPlayer->m_pCountry, 8, CDate(m_GameDate.GetValue(), 7), idPlayer);
    CClubDatabase* pClub = GetClubFromID(idClub);
    CCountryDatabase* pClubCountry = pClub ? pClub->m_pCountry : nullptr;
    if (pClubCountry && IsClubHumanManaged(pClub))
        pClubCountry->AddEvent(7, CDate(m_GameDate.GetValue(), 1), pOffer->GetOfferID());
    if (pClubCountry)
        if (CEventsDatabase* pEvent = pClubCountry->FindEvent(9, pOffer->GetOfferID())) {
            pClubCountry->RemoveEvent(pEvent);
            delete pEvent;
        }
    // A human who puts a contract in time has met the deadline his accepted
    // bid set him.
    if (pClubCountry && IsClubHumanManaged(pClub))
        DeleteEventsEverywhere(m_lstCountries, 13, pOffer->GetOfferID());
    return 0;
}

int CDatabaseHandler::TransferPlayerLoan(CPlayerDatabase* pPlayer, ID_CLUB idClub, bool bLoan, uint16_t wDays)
{
    if (!pPlayer)
        return 2;
    if (!pPlayer->m_pClub) {
        DebugLog(0, "[CDatabaseHandler::TransferPlayerLoan] Attempting to transfer a player with no club when one is "
                    "expected!");
        return 2;
    }
    if (!bLoan) {
        if (pPlayer->m_byTransferState != PLAYER_TRANSFER_ON_LOAN)
            return 2;
        if (CClubDatabase* pBorrower = GetClubFromID(pPlayer->m_wLoanClubId)) {
            pBorrower->RemoveLoanIn(pPlayer);
            pBorrower->UpdateSquadAverages();
        }
        DeleteEventsEverywhere(m_lstCountries, 26, pPlayer->m_idPerson);
        pPlayer->m_byTransferState = 0;
        pPlayer->m_wLoanClubId = 0;
        pPlayer->m_pClub->UpdateSquadAverages();
        return 0;
    }
    CClubDatabase* pBorrower = GetClubFromID(idClub);
    if (!pBorrower || pBorrower == pPlayer->m_pClub || pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN ||
        wDays == 0)
        return 2;
    if (pBorrower->MustRefuseLoanIn(pPlayer, GetSaveGameForClub(pPlayer->m_pClub)) ||
        pPlayer->m_pClub->MustRefuseLoanOut(pPlayer, GetSaveGameForClub(pBorrower)))
        return 2;
    RemovePlayerFromListMarket(pPlayer, 0, 2, 0);
    RemovePlayerFromLoanMarket(pPlayer, 0, 2, 3);
    pPlayer->m_byTransferState = PLAYER_TRANSFER_ON_LOAN;
    pPlayer->m_wLoanClubId = idClub;
    pBorrower->AddLoanIn(pPlayer);
    ++pBorrower->m_bySeasonLoans;
    if (pPlayer->m_pCountry)
        pPlayer->m_pCountry->AddEvent(26, CDate(m_GameDate.GetValue(), wDays), pPlayer->m_idPerson);
    pBorrower->UpdateSquadAverages();
    pPlayer->m_pClub->UpdateSquadAverages();
    LOANHISTORYVALUES record;
    record.dwValue = pPlayer->m_idPerson;
    record.awValues[0] = pPlayer->m_pClub->m_wClubId;
    record.awValues[1] = idClub;
    record.awValues[2] = wDays;
    record.awValues[3] = static_cast<uint16_t>(m_GameDate.GetYear());
    record.abyValues[0] = static_cast<uint8_t>(m_GameDate.GetDay());
    record.abyValues[1] = static_cast<uint8_t>(m_GameDate.GetMonth());
    RecordMove(pPlayer->m_pClub, pBorrower, record, &CDivisionDatabase::AddLoanRecord);
    DebugLog(2, "[CDatabaseHandler::TransferPlayerLoan] %s goes on loan from %s to %s for %d days",
             pPlayer->GetShortName(), pPlayer->m_pClub->GetName(), pBorrower->GetName(), wDays);
    return 0;
}

void CDatabaseHandler::ExtendLoan(CPlayerDatabase* pPlayer, int nDays)
{
    if (!pPlayer || !pPlayer->m_pCountry)
        return;
    LPXLISTNODE pNode = nullptr;
    CEventsDatabase* pEvent = pPlayer->m_pCountry->FindEvent(26, pPlayer->m_idPerson, &pNode);
    if (!pEvent) {
        DebugLog(0, "[CDatabaseHandler::ExtendLoan] Could not find the return loan event to extend the loan!");
        return;
    }
    const CDate when(pEvent->GetDate().GetValue(), nDays);
    pPlayer->m_pCountry->RemoveEvent(pEvent);
    delete pEvent;
    pPlayer->m_pCountry->AddEvent(26, when, pPlayer->m_idPerson);
}

// ---- the daily steps ----

namespace {

// The computer club whose bid a human has answered for his player, yes or
// no, and which has yet to act on the answer; null for any other offer. A
// human answers such bids on his screens whenever he likes; a computer
// seller's answer is acted on as it is given.
CClubDatabase* BidderOwingAction(CDatabaseHandler& handler, const CBuyOfferDatabase* pOffer)
{
    if (!handler.HasHumans() || pOffer->GetCountdown() == 0 ||
        (pOffer->GetFlags() & (BUYOFFER_ANSWERED | BUYOFFER_CONTRACT_PROPOSED | BUYOFFER_PLAYER_ANSWERED)) !=
            BUYOFFER_ANSWERED)
        return nullptr;
    CClubDatabase* pBidder = handler.GetClubFromID(pOffer->GetBiddingClubID());
    const CPlayerDatabase* pPlayer = handler.GetPlayerFromID(pOffer->GetPlayerID());
    if (!pBidder || IsClubHumanManaged(pBidder) || !pPlayer || pPlayer->m_pClub == pBidder ||
        !IsClubHumanManaged(pPlayer->m_pClub))
        return nullptr;
    return pBidder;
}

// A computer club's loan offer for a human's player that the human turned
// down on his screens.
bool IsLoanRefusedByHuman(CDatabaseHandler& handler, const CLoanOfferDatabase* pOffer)
{
    if (!handler.HasHumans() || pOffer->GetKind() != 0 || !(pOffer->GetFlags() & LOANOFFER_ANSWERED) ||
        pOffer->GetClubAnswer() == 0)
        return false;
    const CPlayerDatabase* pPlayer = handler.GetPlayerFromID(pOffer->GetPlayerID());
    return pPlayer && IsClubHumanManaged(pPlayer->m_pClub) &&
           !IsClubHumanManaged(handler.GetClubFromID(pOffer->GetClubID()));
}

}  // namespace

void CDatabaseHandler::DoTransferBuyEventsUpdate(const CDate& previous)
{
    const int d = std::max(0, m_GameDate.DaysBetween(previous));

    // Every day, not only on match days, so that reports age with the
    // calendar; before today's ended offers join them, which are 0 days old.
    for (int i = 0; i < HUMAN_SLOTS; ++i)
        if (m_pHumanSlots[i]) {
            m_pHumanSlots[i]->AgeTransferOfferReports(d);
            m_pHumanSlots[i]->AgeLoanOfferReports(d);
        }

    // Moves held back by a shut window.
    RemoveListItems<PENDINGTRANSFER>(
        m_lstPendingTransfers,
        [this](const PENDINGTRANSFER* pPending) { return CDate(pPending->dwDate) <= m_GameDate; },
        [this](PENDINGTRANSFER* pPending) {
            CBuyOfferDatabase* pOffer = pPending->pOffer;
            delete pPending;
            if (TransferPlayer(pOffer) != 0)
                delete pOffer;
        });

    // Offers age; an offer nobody settles ends; a computer club's bid that a
    // human accepted goes on to the player, one he refused ends as a computer
    // seller's refusal ends it (the bidder's target may bid again, higher);
    // a move both sides have confirmed is made a week later.
    for (CBuyOfferDatabase* pOffer : m_lstBuyOffers.Items<CBuyOfferDatabase>()) {
        const int nWaited = DaysToAge(pOffer->GetMadeDate(), previous, m_GameDate, d);
        pOffer->SetDaysWaited(static_cast<uint16_t>(std::min(65535, pOffer->GetDaysWaited() + nWaited)));
        if (pOffer->GetDaysWaited() > kBuyOfferLifeDays && !IsClubHumanManaged(GetClubFromID(pOffer->GetBiddingClubID())))
            pOffer->SetCountdown(0);
        else if (CClubDatabase* pBidder = BidderOwingAction(*this, pOffer)) {
            if (pOffer->GetClubAnswer() == 0)
                pBidder->ProposeBuyContract(pOffer);
            else
                pOffer->SetCountdown(0);
        } else if (pOffer->GetCountdown() != 0 && pOffer->IsAgreed() &&
                   (pOffer->GetFlags() & (BUYOFFER_BIDDER_CONFIRMED | BUYOFFER_SELLER_CONFIRMED)) ==
                       (BUYOFFER_BIDDER_CONFIRMED | BUYOFFER_SELLER_CONFIRMED)) {
            if (CClubDatabase* pBuyer = GetClubFromID(pOffer->GetBiddingClubID()))
                AddEventOnce(pBuyer->m_pCountry, 14, CDate(m_GameDate.GetValue(), 7), pOffer->GetOfferID());
        } else if (HasHumans() && pOffer->GetCountdown() == kOpen && !(pOffer->GetFlags() & BUYOFFER_SEEN)) {
            // A human has three weeks to answer a bid for his player before
            // it lapses with a word to him.
            pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | BUYOFFER_SEEN));
            CPlayerDatabase* pPlayer = GetPlayerFromID(pOffer->GetPlayerID());
            if (pPlayer && IsClubHumanManaged(pPlayer->m_pClub) && pPlayer->m_pCountry &&
                !(pOffer->GetFlags() & BUYOFFER_ANSWERED))
                pPlayer->m_pCountry->AddEvent(10, CDate(m_GameDate.GetValue(), 21), pOffer->GetOfferID());
        }
    }

    // Ended offers leave the list; a closed one is kept by whoever closed it.
    RemoveListItems<CBuyOfferDatabase>(
        m_lstBuyOffers,
        [this](CBuyOfferDatabase* pOffer) {
            if (pOffer->GetCountdown() != 0 && !pOffer->IsFinished())
                return false;
            DeleteEventsEverywhere(m_lstCountries, 14, pOffer->GetOfferID());
            return true;
        },
        [this](CBuyOfferDatabase* pOffer) {
            --m_nBuyOfferCount;
            if (pOffer->GetCountdown() == 0 && !pOffer->IsFinished())
                KeepEndedOfferOrFree(GetSaveGameForClub(GetClubFromID(pOffer->GetBiddingClubID())), pOffer,
                                     &CSaveGame::TakeEndedBuyOffer);
        });
    RemoveListItems<CLoanOfferDatabase>(
        m_lstLoanOffers,
        [](CLoanOfferDatabase* pOffer) { return LoanFields::Open(pOffer) == 0 || pOffer->GetByte(1) != 0; },
        [this](CLoanOfferDatabase* pOffer) {
            --m_nLoanOfferCount;
            if (pOffer->GetByte(1) == 0)
                KeepEndedOfferOrFree(GetSaveGameForClub(GetClubFromID(pOffer->GetClubID())), pOffer,
                                     &CSaveGame::TakeEndedLoanOffer);
        });

    // Listings age and expire; a free transfer never does.
    RemoveListItems<CListMarketEntry>(
        m_lstListMarket,
        [this, d, &previous](CListMarketEntry* pEntry) {
            CPlayerDatabase* pPlayer = GetPlayerFromID(pEntry->GetPlayerID());
            if (!pPlayer)
                return true;
            if (AgeListing(pPlayer, pEntry, DaysToAge(pEntry->GetMadeDate(), previous, m_GameDate, d),
                           pPlayer->m_byTransferState != PLAYER_TRANSFER_LEAVING) &&
                !RemovePlayerFromListMarket(pPlayer, 0, 2, 4))
                DebugLog(0, "[CDatabaseHandler::DoTransferBuyEventsUpdate] BUG - Could not remove a player found "
                            "on the list market from the list market!");
            return false;
        },
        [](CListMarketEntry* pEntry) { delete pEntry; });
}

void CDatabaseHandler::DoTransferLoanEventsUpdate(const CDate& previous)
{
    const int d = std::max(0, m_GameDate.DaysBetween(previous));
    RemoveListItems<CLoanMarketEntry>(
        m_lstLoanMarket,
        [this, d, &previous](CLoanMarketEntry* pEntry) {
            CPlayerDatabase* pPlayer = GetPlayerFromID(pEntry->GetPlayerID());
            if (!pPlayer)
                return true;
            if (AgeListing(pPlayer, pEntry, DaysToAge(pEntry->GetMadeDate(), previous, m_GameDate, d), true) &&
                !RemovePlayerFromLoanMarket(pPlayer, 0, 2, 5))
                DebugLog(0, "[CDatabaseHandler::DoTransferLoanEventsUpdate] BUG - Could not remove a player found "
                            "on the loan market from the loan market!");
            return false;
        },
        [](CLoanMarketEntry* pEntry) { delete pEntry; });
    for (CLoanOfferDatabase* pOffer : m_lstLoanOffers.Items<CLoanOfferDatabase>()) {
        const uint16_t wFlags = LoanFields::Flags(pOffer);
        // Two branches end an offer alike; the confirmed offer's branch
        // between them must be tried before the second.
        // NOLINTBEGIN(bugprone-branch-clone)
        if (!(wFlags & LOANOFFER_SEEN)) {
            LoanFields::SetFlags(pOffer, wFlags | LOANOFFER_SEEN);
            CPlayerDatabase* pPlayer = GetPlayerFromID(pOffer->GetPlayerID());
            if (pPlayer && IsClubHumanManaged(pPlayer->m_pClub) && pPlayer->m_pCountry)
                pPlayer->m_pCountry->AddEvent(22, CDate(m_GameDate.GetValue(), 21), pOffer->GetOfferID());
        } else if (((wFlags & LOANOFFER_ANSWERED) && pOffer->GetClubAnswer() == 3) ||
                   ((wFlags & LOANOFFER_PLAYER_ANSWERED) && pOffer->GetPlayerAnswer() == 3) ||
                   (LoanFields::Open(pOffer) != 0 && IsLoanRefusedByHuman(*this, pOffer))) {
            // Three refusals by either side end the talks; a human lender's
            // no ends them as a computer lender's does.
            LoanFields::SetOpen(pOffer, 0);
        } else if (LoanFields::Open(pOffer) != 0 && pOffer->IsAgreed() &&
                   (wFlags & (LOANOFFER_BIDDER_CONFIRMED | LOANOFFER_SELLER_CONFIRMED)) ==
                       (LOANOFFER_BIDDER_CONFIRMED | LOANOFFER_SELLER_CONFIRMED)) {
            // Both sides confirmed: he goes a week later.
            if (CClubDatabase* pBorrower = GetClubFromID(pOffer->GetClubID()))
                AddEventOnce(pBorrower->m_pCountry, 25, CDate(m_GameDate.GetValue(), 7), pOffer->GetOfferID());
        } else if (LoanFields::Date(pOffer).GetValue() != 0 &&
                   m_GameDate.DaysBetween(LoanFields::Date(pOffer)) > kBuyOfferLifeDays) {
            // An offer nobody took up ends.
            LoanFields::SetOpen(pOffer, 0);
        }
        // NOLINTEND(bugprone-branch-clone)
    }
}

// ---- country events of the markets ----

namespace {

// The player weighs the contracts proposed to him and takes the best one
// he does not refuse: its move is completed the next day.
void WeighBuyOffers(CDatabaseHandler& handler, CPlayerDatabase* pPlayer)
{
    CBuyOfferDatabase* pBest = nullptr;
    int32_t nBestWorth = -1;
    for (LPXLISTNODE pNode : handler.GetPlayerBuyOffers(pPlayer->m_idPerson)) {
        auto* pOffer = static_cast<CBuyOfferDatabase*>(pNode->pData);
        if (pOffer->GetCountdown() == 0 || !(pOffer->GetFlags() & BUYOFFER_CONTRACT_PROPOSED))
            continue;
        CClubDatabase* pClub = handler.GetClubFromID(pOffer->GetBiddingClubID());
        uint32_t adwWords[CBuyOfferDatabase::CONTRACT_WORDS];
        for (int i = 0; i < CBuyOfferDatabase::CONTRACT_WORDS; ++i)
            adwWords[i] = pOffer->GetContractWord(i);
        PLAYERCONTRACT contract;
        CPlayerDatabase::UnpackContract(adwWords, contract);
        const int32_t nWorth = pPlayer->GetContractWorth(contract, pClub);
        // Refused: the bidder cannot pay what it offers, or its squad is full.
        if (!pClub || pClub->GetTransferFunds() < nWorth / 4 ||
            pClub->m_nPlayerCount + pClub->m_nLoanInCount >= CLUB_SQUAD_LIMIT) {
            pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | BUYOFFER_PLAYER_ANSWERED));
            pOffer->SetPlayerAnswer(static_cast<uint8_t>(pOffer->GetPlayerAnswer() + 1));
            pOffer->SetCountdown(0);
            continue;
        }
        if (nWorth > nBestWorth) {
            nBestWorth = nWorth;
            pBest = pOffer;
        }
    }
    if (!pBest)
        return;
    pBest->SetFlags(static_cast<uint16_t>(pBest->GetFlags() | BUYOFFER_PLAYER_ANSWERED));
    pBest->SetPlayerAnswer(0);
    CClubDatabase* pBuyer = handler.GetClubFromID(pBest->GetBiddingClubID());
    // A human's player under contract is sold only once the human confirms
    // the sale, and a human buys only once he confirms the purchase; a
    // computer club confirms as it agrees. Three weeks of a human's silence
    // end the bid. A new contract with his own club is no sale.
    const bool bHumanSeller = IsClubHumanManaged(pPlayer->m_pClub) && pBuyer != pPlayer->m_pClub &&
                              pPlayer->m_byTransferState != PLAYER_TRANSFER_LEAVING;
    const bool bHumanBuyer = IsClubHumanManaged(pBuyer) && pBuyer != pPlayer->m_pClub;
    if (bHumanSeller || bHumanBuyer) {
        const CDate deadline(handler.GetGameDate().GetValue(), kHumanAnswerDays);
        pBest->SetFlags(static_cast<uint16_t>(pBest->GetFlags() | (bHumanSeller ? 0 : BUYOFFER_SELLER_CONFIRMED) |
                                              (bHumanBuyer ? 0 : BUYOFFER_BIDDER_CONFIRMED)));
        if (bHumanSeller)
            AddEventOnce(pPlayer->m_pCountry, 11, deadline, pBest->GetOfferID());
        if (bHumanBuyer)
            AddEventOnce(pBuyer->m_pCountry, 12, deadline, pBest->GetOfferID());
        return;
    }
    if (pBuyer && pBuyer->m_pCountry)
        AddEventOnce(pBuyer->m_pCountry, 14, CDate(handler.GetGameDate().GetValue(), 1), pBest->GetOfferID());
}

}  // namespace

bool CDatabaseHandler::RunMarketEvent(CEventsDatabase* pEvent)
{
    if (!pEvent)
        return false;
    const uint32_t dwID = pEvent->GetDataID();
    switch (pEvent->GetType()) {
    case 5:
    case 17:
        // A human answers the offers for his own players on his screens: the
        // computer's answer would sell or lend them without him. A released
        // player of his is not his to sell.
        if (CPlayerDatabase* pPlayer = GetPlayerFromID(dwID); pPlayer && pPlayer->m_pClub) {
            if (IsClubHumanManaged(pPlayer->m_pClub)) {
                if (pEvent->GetType() == 5)
                    AnswerBidsForReleasedPlayer(pPlayer);
            } else if (pEvent->GetType() == 5) {
                pPlayer->m_pClub->AnswerBuyOffers(pPlayer);
            } else {
                pPlayer->m_pClub->AnswerLoanOffers(pPlayer);
            }
        }
        return true;
    case 8:
        if (CPlayerDatabase* pPlayer = GetPlayerFromID(dwID))
            WeighBuyOffers(*this, pPlayer);
        return true;
    case 14:
        if (CBuyOfferDatabase* pOffer = FindBuyOfferByID(dwID)) {
            if (TransferPlayer(pOffer) != 0 && m_lstBuyOffers.Find(pOffer))
                pOffer->SetCountdown(0);
        }
        return true;
    case 18: {
        // The player goes to the first club whose loan offer his club accepted.
        CPlayerDatabase* pPlayer = GetPlayerFromID(dwID);
        if (!pPlayer)
            return true;
        CLoanOfferDatabase* pOffer = m_lstLoanOffers.FindOfPlayer(dwID, [](const CLoanOfferDatabase* p) {
            return LoanFields::Open(p) != 0 && (LoanFields::Flags(p) & LOANOFFER_ACCEPTED);
        });
        if (pOffer && pOffer->GetKind() == 0 && IsClubHumanManaged(pPlayer->m_pClub)) {
            // A human's player agrees and goes only once the human confirms
            // the loan; a computer borrower confirms as he agrees. Three
            // weeks of the human's silence end the offer.
            uint16_t wFlags = LoanFields::Flags(pOffer) | LOANOFFER_PLAYER_ANSWERED;
            if (!IsClubHumanManaged(GetClubFromID(pOffer->GetClubID())))
                wFlags = static_cast<uint16_t>(wFlags | LOANOFFER_BIDDER_CONFIRMED);
            LoanFields::SetFlags(pOffer, wFlags);
            pOffer->SetPlayerAnswer(0);
            AddEventOnce(pPlayer->m_pCountry, 23, CDate(m_GameDate.GetValue(), 21), pOffer->GetOfferID());
        } else if (pOffer) {
            const ID_CLUB idClub = pOffer->GetClubID();
            const uint16_t wDays = LoanFields::Days(pOffer);
            LoanFields::SetOpen(pOffer, 0);
            TransferPlayerLoan(pPlayer, idClub, true, wDays);
        }
        return true;
    }
    case 19:
        if (CLoanOfferDatabase* pOffer = FindLoanOfferByID(dwID)) {
            CPlayerDatabase* pPlayer = GetPlayerFromID(pOffer->GetPlayerID());
            if (pPlayer && pPlayer->m_pClub)
                pPlayer->m_pClub->AnswerLoanExtension(pOffer);
        }
        return true;
    case 20:
        if (CLoanOfferDatabase* pOffer = FindLoanOfferByID(dwID)) {
            if (CPlayerDatabase* pPlayer = GetPlayerFromID(pOffer->GetPlayerID());
                pPlayer && pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN)
                ExtendLoan(pPlayer, LoanFields::Days(pOffer));
            LoanFields::SetOpen(pOffer, 0);
        }
        return true;
    case 6:
    case 9:
        // A bid the club refused, or a contract the player refused, left
        // as it was for three weeks: that answer is the last word, and
        // the bid ends.
        if (CBuyOfferDatabase* pOffer = FindBuyOfferByID(dwID)) {
            const uint16_t wLastWord = pEvent->GetType() == 6 ? BUYOFFER_CLUB_RENEGOTIATED : BUYOFFER_PLAYER_RENEGOTIATED;
            pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | wLastWord));
            pOffer->SetByte(1, 0);
            EndBid(m_lstCountries, pOffer);
        } else {
            DebugLog(1, pEvent->GetType() == 6
                            ? "[CCountryDatabase::ProcessRemoveNonRenegotiatedClubBuyOfferEvent] Could not find the offer!"
                            : "[CCountryDatabase::ProcessRemoveNonRenegotiatedPlayerBuyOfferEvent] Could not find the "
                              "offer!");
        }
        return true;
    case 21:
        if (CLoanOfferDatabase* pOffer = FindLoanOfferByID(dwID)) {
            // A refused request left as it was for three weeks: the club's
            // refusal is the last word, and the request ends. One bettered
            // since waits for its own answer.
            const uint16_t wFlags = LoanFields::Flags(pOffer);
            if ((wFlags & LOANOFFER_ANSWERED) && pOffer->GetClubAnswer() != 0) {
                LoanFields::SetFlags(pOffer, wFlags | LOANOFFER_RENEGOTIATED);
                LoanFields::SetOpen(pOffer, 0);
            }
        } else {
            DebugLog(1, "[CCountryDatabase::ProcessRemoveNonRenegotiatedLoanOffer] Could not find the offer!");
        }
        return true;
    case 25:
        if (CLoanOfferDatabase* pOffer = FindLoanOfferByID(dwID)) {
            // The loan withdraws the player's offers, this one with them.
            const ID_CLUB idClub = pOffer->GetClubID();
            const uint16_t wDays = LoanFields::Days(pOffer);
            LoanFields::SetOpen(pOffer, 0);
            if (CPlayerDatabase* pPlayer = GetPlayerFromID(pOffer->GetPlayerID()))
                TransferPlayerLoan(pPlayer, idClub, true, wDays);
        }
        return true;
    case 26:
        if (CPlayerDatabase* pPlayer = GetPlayerFromID(dwID))
            TransferPlayerLoan(pPlayer, 0, false, 0);
        return true;
    case 3:
    case 4:
    case 7:
    case 10:
    case 11:
    case 12:
    case 13:
    case 15:
    case 16:
    case 22:
    case 23:
    case 24:
        RunHumanNegotiationEvent(pEvent->GetType(), dwID);
        return true;
    default:
        return false;
    }
}

// ---- the events that follow a human manager's offers and listings ----

void CDatabaseHandler::AnswerBidsForReleasedPlayer(CPlayerDatabase* pPlayer)
{
    if (!pPlayer || !pPlayer->m_pClub || pPlayer->m_byTransferState != PLAYER_TRANSFER_LEAVING)
        return;
    // He leaves for nothing, whatever was bid while he was under contract;
    // the screens show what will be paid.
    for (LPXLISTNODE pNode : m_lstBuyOffers.OfPlayer(pPlayer->m_idPerson)) {
        auto* pOffer = static_cast<CBuyOfferDatabase*>(pNode->pData);
        if (pOffer->GetFlags() & BUYOFFER_ANSWERED)
            continue;
        pOffer->SetValue100(0);
        for (int i = 0; i < CBuyOfferDatabase::TERMS; ++i)
            pOffer->SetTerm(i, 0);
    }
    // His club agrees to every bid as any club agrees to let a released
    // player go; the bidders put their contracts to him and he chooses.
    pPlayer->m_pClub->AnswerBuyOffers(pPlayer);
}

void CDatabaseHandler::RunHumanNegotiationEvent(uint8_t byType, uint32_t dwID)
{
    const auto newsTo = [&](CClubDatabase* pClub, uint16_t wCode, ID_PLAYER idPlayer) {
        if (CNewsItem* pItem = pClub ? pClub->AddNewsItem(wCode) : nullptr)
            pItem->SetSlot(NEWS_SLOT_PERSON, idPlayer);
    };
    switch (byType) {
    case 3: {
        // The human's own bid is answered by the player's club; an answer
        // that ends the bid takes it off the lists with a notice.
        CBuyOfferDatabase* pOffer = FindBuyOfferByID(dwID);
        CPlayerDatabase* pPlayer = pOffer ? GetPlayerFromID(pOffer->GetPlayerID()) : nullptr;
        if (!pPlayer || !pPlayer->m_pClub || IsClubHumanManaged(pPlayer->m_pClub))
            return;
        const ID_CLUB idBidder = pOffer->GetBiddingClubID();
        pPlayer->m_pClub->AnswerBuyOffers(pPlayer);
        if (pOffer->GetCountdown() == 0)
            WithdrawBuyOffer(pPlayer->m_idPerson, idBidder, true);
        return;
    }
    case 15: {
        // The human's own loan request is answered by the player's club; he
        // hears the answer by letter, and a request the third refusal ends
        // is kept among his ended offers.
        CLoanOfferDatabase* pOffer = FindLoanOfferByID(dwID);
        CPlayerDatabase* pPlayer = pOffer ? GetPlayerFromID(pOffer->GetPlayerID()) : nullptr;
        if (pPlayer && pPlayer->m_pClub && !IsClubHumanManaged(pPlayer->m_pClub))
            pPlayer->m_pClub->AnswerLoanOffers(pPlayer);
        return;
    }
    case 4:
    case 16: {
        // A human's listed player: the answers he gave on his screens are
        // carried out. Accepted fee offers go on to the player's contract
        // talks, refused ones end; unanswered ones wait for him.
        CPlayerDatabase* pPlayer = GetPlayerFromID(dwID);
        if (!pPlayer || !IsClubHumanManaged(pPlayer->m_pClub))
            return;
        if (byType == 4) {
            // Bids still standing when his contract ran out are no longer the
            // human's to answer.
            AnswerBidsForReleasedPlayer(pPlayer);
            for (LPXLISTNODE pNode : m_lstBuyOffers.OfPlayer(dwID)) {
                auto* pOffer = static_cast<CBuyOfferDatabase*>(pNode->pData);
                if (!(pOffer->GetFlags() & BUYOFFER_ANSWERED) || pOffer->GetCountdown() == 0 ||
                    (pOffer->GetFlags() & BUYOFFER_CONTRACT_PROPOSED))
                    continue;
                // A human bidder was told his answer when it was given and
                // has his own deadlines to act on it.
                CClubDatabase* pBidder = GetClubFromID(pOffer->GetBiddingClubID());
                if (!pBidder || (pOffer->GetClubAnswer() != 0 && !IsClubHumanManaged(pBidder)))
                    pOffer->SetCountdown(0);
                else if (!IsClubHumanManaged(pBidder))
                    pBidder->ProposeBuyContract(pOffer);
            }
            return;
        }
        bool bAccepted = false;
        for (LPXLISTNODE pNode : m_lstLoanOffers.OfPlayer(dwID)) {
            auto* pOffer = static_cast<CLoanOfferDatabase*>(pNode->pData);
            if (!(LoanFields::Flags(pOffer) & LOANOFFER_ANSWERED) || LoanFields::Open(pOffer) == 0)
                continue;
            if (LoanFields::Flags(pOffer) & LOANOFFER_ACCEPTED)
                bAccepted = true;
            else
                LoanFields::SetOpen(pOffer, 0);
        }
        if (bAccepted)
            AddEventOnce(pPlayer->m_pCountry, 18, CDate(m_GameDate.GetValue(), 1), dwID);
        return;
    }
    case 7: {
        // The player answers the contract a human's club proposed to him.
        CBuyOfferDatabase* pOffer = FindBuyOfferByID(dwID);
        CPlayerDatabase* pPlayer = pOffer ? GetPlayerFromID(pOffer->GetPlayerID()) : nullptr;
        CClubDatabase* pBidder = pOffer ? GetClubFromID(pOffer->GetBiddingClubID()) : nullptr;
        if (!pPlayer || !pBidder) {
            DebugLog(1, "[CCountryDatabase::DoSpecialEvent] Event 7: the offer is gone");
            return;
        }
        uint32_t adwWords[CBuyOfferDatabase::CONTRACT_WORDS];
        for (int i = 0; i < CBuyOfferDatabase::CONTRACT_WORDS; ++i)
            adwWords[i] = pOffer->GetContractWord(i);
        PLAYERCONTRACT proposed;
        CPlayerDatabase::UnpackContract(adwWords, proposed);
        PLAYERCONTRACT expected;
        pPlayer->GenerateContract(expected, pBidder->m_pDivision, pBidder, false);
        // He refuses a club that cannot pay what it offers or has no room
        // for him (the board's letter says so), and terms worth clearly
        // less than he would ask of the club.
        const bool bBlocked = pPlayer->RefuseContractOffer(pBidder, proposed);
        const bool bRefuses = bBlocked || pPlayer->GetContractWorth(proposed, pBidder) * 10 <
                                              pPlayer->GetContractWorth(expected, pBidder) * 9;
        pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | BUYOFFER_PLAYER_ANSWERED));
        pOffer->SetPlayerAnswer(bRefuses ? static_cast<uint8_t>(pOffer->GetPlayerAnswer() + 1) : 0);
        if (!bRefuses)
            return;
        // His third no to another club is his last word: the bid ends, and
        // the bidder is told.
        if (pPlayer->m_pClub != pBidder && pOffer->GetPlayerAnswer() >= kRefusalsThatEndTalks) {
            pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | BUYOFFER_PLAYER_RENEGOTIATED));
            pOffer->SetByte(1, 0);
            EndBid(m_lstCountries, pOffer);
            newsTo(pBidder, kNewsContractRefusedLastTime, pPlayer->m_idPerson);
            return;
        }
        // Any other no over the terms comes with his letter saying what
        // holds him back.
        if (!bBlocked) {
            int nReason = 0;
            pPlayer->GetOfferAttraction(proposed, pBidder, nReason);
            newsTo(pBidder, kNewsContractRefusedFor[nReason >= 0 && nReason < 7 ? nReason : 0], pPlayer->m_idPerson);
        }
        // His own club's offer ends at his no (the letter tells of it); he
        // may be offered a new contract again.
        if (pPlayer->m_pClub == pBidder) {
            WithdrawBuyOffer(pPlayer->m_idPerson, pBidder->GetID(), false);
            return;
        }
        // He may put a better contract to him within three weeks.
        pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() & ~BUYOFFER_CONTRACT_PROPOSED));
        AddEventOnce(pBidder->m_pCountry, 9, CDate(m_GameDate.GetValue(), kHumanAnswerDays), pOffer->GetOfferID());
        return;
    }
    case 10:
    case 11: {
        // A human left an answer unmade too long: the bid lapses.
        CBuyOfferDatabase* pOffer = FindBuyOfferByID(dwID);
        if (!pOffer || (pOffer->GetFlags() & (byType == 10 ? BUYOFFER_ANSWERED : BUYOFFER_SELLER_CONFIRMED)))
            return;
        const ID_PLAYER idPlayer = pOffer->GetPlayerID();
        if (CPlayerDatabase* pPlayer = GetPlayerFromID(idPlayer))
            newsTo(pPlayer->m_pClub, kNewsBuyOfferLapsed, idPlayer);
        WithdrawBuyOffer(idPlayer, pOffer->GetBiddingClubID(), false);
        return;
    }
    case 12:
    case 13: {
        // A human let the time run out to confirm a purchase the player
        // agreed to (12), or to put a contract to the player whose club
        // accepted his bid (13): the bid ends and he is told.
        CBuyOfferDatabase* pOffer = FindBuyOfferByID(dwID);
        if (!pOffer || (pOffer->GetFlags() & (byType == 12 ? BUYOFFER_BIDDER_CONFIRMED : BUYOFFER_CONTRACT_PROPOSED)))
            return;
        pOffer->SetByte(1, 0);
        if (byType == 12) {
            const uint16_t wValue = pOffer->GetValue122();
            pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | BUYOFFER_CLUB_RENEGOTIATED));
            pOffer->SetValue122(static_cast<uint16_t>((wValue & 0xFF00) | ((wValue + 1) & 0xFF)));
        } else {
            // His silence counts as one more refusal of the talks.
            pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | BUYOFFER_PLAYER_RENEGOTIATED |
                                                   BUYOFFER_PLAYER_ANSWERED | BUYOFFER_CONTRACT_PROPOSED));
            pOffer->SetPlayerAnswer(static_cast<uint8_t>(pOffer->GetPlayerAnswer() + 1));
        }
        // Nobody refused him: his own time ran out, and the selling club
        // writes to say so in its own words (the lapse letter of a bid for
        // his player speaks as the bidder).
        pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | BUYOFFER_LAPSED));
        if (CClubDatabase* pBidder = GetClubFromID(pOffer->GetBiddingClubID()))
            if (CNewsItem* pItem =
                    pBidder->AddNewsItem(byType == 12 ? kNewsBidLapsedUnconfirmed : kNewsBidLapsedNoTerms)) {
                pItem->SetSlot(NEWS_SLOT_PERSON, pOffer->GetPlayerID());
                if (pOffer->GetSecondParty())
                    pItem->SetSlot(NEWS_SLOT_CLUB_B, pOffer->GetSecondParty());
            }
        EndBid(m_lstCountries, pOffer);
        return;
    }
    case 22:
    case 23: {
        CLoanOfferDatabase* pOffer = FindLoanOfferByID(dwID);
        if (!pOffer || (LoanFields::Flags(pOffer) & (byType == 22 ? LOANOFFER_ANSWERED : LOANOFFER_SELLER_CONFIRMED)))
            return;
        newsTo(GetClubFromID(pOffer->GetClubID()), kNewsLoanOfferLapsed, pOffer->GetPlayerID());
        WithdrawLoanOffer(pOffer->GetPlayerID(), pOffer->GetClubID(), false);
        return;
    }
    case 24: {
        CLoanOfferDatabase* pOffer = FindLoanOfferByID(dwID);
        if (!pOffer || (LoanFields::Flags(pOffer) & LOANOFFER_BIDDER_CONFIRMED))
            return;
        LoanFields::SetFlags(pOffer, LoanFields::Flags(pOffer) | LOANOFFER_RENEGOTIATED);
        pOffer->SetHalf(2, static_cast<uint16_t>(pOffer->GetHalf(2) + 1));
        newsTo(GetClubFromID(pOffer->GetClubID()), kNewsLoanOfferLapsed, pOffer->GetPlayerID());
        return;
    }
    default:
        return;
    }
}

void CDatabaseHandler::AnswerBidForHumansPlayer(CBuyOfferDatabase* pOffer, bool bAccept)
{
    if (!pOffer)
        return;
    // A no counts as one more refusal of these talks; a yes clears them.
    const bool bRefusedAlready = (pOffer->GetFlags() & BUYOFFER_ANSWERED) && pOffer->GetClubAnswer() != 0;
    pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | BUYOFFER_SEEN | BUYOFFER_ANSWERED));
    if (bAccept)
        pOffer->SetClubAnswer(0);
    else if (!bRefusedAlready)
        pOffer->SetClubAnswer(static_cast<uint8_t>(pOffer->GetClubAnswer() + 1));
    const CPlayerDatabase* pPlayer = GetPlayerFromID(pOffer->GetPlayerID());
    TellBidderOfAnswer(pOffer, pPlayer ? pPlayer->m_pClub : nullptr);
}

void CDatabaseHandler::TellBidderOfAnswer(CBuyOfferDatabase* pOffer, CClubDatabase* pSeller)
{
    CClubDatabase* pBidder = pOffer ? GetClubFromID(pOffer->GetBiddingClubID()) : nullptr;
    if (!pBidder || !IsClubHumanManaged(pBidder))
        return;
    const uint32_t dwOfferID = pOffer->GetOfferID();
    const CDate deadline(m_GameDate.GetValue(), kHumanAnswerDays);
    const auto letter = [&](uint16_t wCode) {
        CNewsItem* pItem = pBidder->AddNewsItem(wCode);
        if (pItem) {
            pItem->SetSlot(NEWS_SLOT_PERSON, pOffer->GetPlayerID());
            if (pSeller)
                pItem->SetSlot(NEWS_SLOT_CLUB_B, pSeller->GetID());
            if (pOffer->IsFeeOnly())
                pItem->SetSlot(NEWS_SLOT_SUBTYPE, pOffer->GetValue100());
        }
    };
    if (pOffer->GetClubAnswer() == 0) {
        DeleteEventsEverywhere(m_lstCountries, kEventRaiseBidDue, dwOfferID);
        letter(pOffer->IsFeeOnly() ? kNewsFeeBidAccepted : kNewsBidAccepted);
        // A contract put with a free player's bid is there already.
        if (pSeller && !(pOffer->GetFlags() & BUYOFFER_CONTRACT_PROPOSED))
            AddEventOnce(pSeller->m_pCountry, kEventContractDue, deadline, dwOfferID);
        return;
    }
    DeleteEventsEverywhere(m_lstCountries, kEventContractDue, dwOfferID);
    if (pOffer->GetClubAnswer() >= kRefusalsThatEndTalks) {
        pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | BUYOFFER_CLUB_RENEGOTIATED));
        pOffer->SetByte(1, 0);
        EndBid(m_lstCountries, pOffer);
        letter(kNewsBidRefusedLastTime);
        return;
    }
    // A computer club that refuses a bid on terms names the fee it would
    // take, when it would sell him at all; a human seller speaks for himself.
    const CPlayerDatabase* pPlayer = GetPlayerFromID(pOffer->GetPlayerID());
    const int64_t nCounter =
        pSeller && !IsClubHumanManaged(pSeller) && pPlayer && pPlayer->m_pClub == pSeller && !pOffer->IsFeeOnly()
            ? pSeller->GetCounterFee(pPlayer)
            : 0;
    if (nCounter > 0) {
        if (CNewsItem* pItem = pBidder->AddNewsItem(kNewsBidCountered)) {
            pItem->SetSlot(NEWS_SLOT_PERSON, pOffer->GetPlayerID());
            pItem->SetSlot(NEWS_SLOT_CLUB_B, pSeller->GetID());
            pItem->SetSlot(NEWS_SLOT_SUBTYPE, static_cast<uint32_t>(nCounter));
        }
    } else {
        letter(pOffer->IsFeeOnly() ? kNewsFeeBidRefused : kNewsBidRefused);
    }
    AddEventOnce(pBidder->m_pCountry, kEventRaiseBidDue, deadline, dwOfferID);
}

void CDatabaseHandler::AnswerLoanRequestForHumansPlayer(CLoanOfferDatabase* pOffer, bool bAccept)
{
    if (!pOffer)
        return;
    // A no counts as one more refusal of these talks; a yes clears them.
    const uint16_t wFlags = LoanFields::Flags(pOffer);
    const bool bRefusedAlready = (wFlags & LOANOFFER_ANSWERED) && pOffer->GetClubAnswer() != 0;
    LoanFields::SetFlags(pOffer, static_cast<uint16_t>((wFlags & ~LOANOFFER_ACCEPTED) | LOANOFFER_SEEN |
                                                       LOANOFFER_ANSWERED | (bAccept ? LOANOFFER_ACCEPTED : 0)));
    if (bAccept)
        pOffer->SetClubAnswer(0);
    else if (!bRefusedAlready)
        pOffer->SetClubAnswer(static_cast<uint8_t>(pOffer->GetClubAnswer() + 1));
    CPlayerDatabase* pPlayer = GetPlayerFromID(pOffer->GetPlayerID());
    // A week later the player answers; the loan is made once confirmed.
    if (bAccept && pPlayer)
        AddEventOnce(pPlayer->m_pCountry, 18, CDate(m_GameDate.GetValue(), 7), pPlayer->m_idPerson);
    TellBorrowerOfAnswer(pOffer, pPlayer ? pPlayer->m_pClub : nullptr, 0);
}

void CDatabaseHandler::TellBorrowerOfAnswer(CLoanOfferDatabase* pOffer, CClubDatabase* pLender, uint16_t wRefusalNews)
{
    CClubDatabase* pBorrower = pOffer ? GetClubFromID(pOffer->GetClubID()) : nullptr;
    if (!pBorrower || !IsClubHumanManaged(pBorrower) || pOffer->GetKind() != 0)
        return;
    const uint32_t dwOfferID = pOffer->GetOfferID();
    const auto letter = [&](uint16_t wCode) {
        if (CNewsItem* pItem = pBorrower->AddNewsItem(wCode)) {
            pItem->SetSlot(NEWS_SLOT_PERSON, pOffer->GetPlayerID());
            if (pLender)
                pItem->SetSlot(NEWS_SLOT_CLUB_B, pLender->GetID());
        }
    };
    if (pOffer->GetClubAnswer() == 0) {
        DeleteEventsEverywhere(m_lstCountries, kEventBetterLoanDue, dwOfferID);
        letter(kNewsLoanLent);
        return;
    }
    if (pOffer->GetClubAnswer() >= kRefusalsThatEndTalks) {
        DeleteEventsEverywhere(m_lstCountries, kEventBetterLoanDue, dwOfferID);
        LoanFields::SetFlags(pOffer, LoanFields::Flags(pOffer) | LOANOFFER_RENEGOTIATED);
        LoanFields::SetOpen(pOffer, 0);
        letter(kNewsBidRefusedLastTime);
        return;
    }
    letter(wRefusalNews ? wRefusalNews : kNewsLoanRefused);
    AddEventOnce(pBorrower->m_pCountry, kEventBetterLoanDue, CDate(m_GameDate.GetValue(), kHumanAnswerDays),
                 dwOfferID);
}

// ---- computer clubs' planning ----

void CDatabaseHandler::DoClubsTransferPlanning(bool bWeek, bool bMonth)
{
    // The month's searches read the lists, which none of them changes, from
    // one digest; the week's bids and listings change them.
    std::optional<CMarketDigest> digest;
    if (bMonth && !bWeek) {
        digest.emplace(*this);
        m_pMarketDigest = &*digest;
    }
    for (CCountryDatabase* pCountry : m_lstCountries.Items<CCountryDatabase>())
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            for (CClubDatabase* pClub : pDivision->m_lstClubsByID.Items<CClubDatabase>()) {
                if (IsClubHumanManaged(pClub))
                    continue;
                if (bMonth)
                    pClub->ChooseTransferTargets();
                if (bWeek)
                    pClub->DoWeeklyTransferPlanning();
            }
    m_pMarketDigest = nullptr;
}
