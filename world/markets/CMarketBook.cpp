// The market book: the two markets, the offers, completed moves and the
// markets' daily steps.
#include "world/money/CContractClauses.h"
#include "world/markets/CMarketBook.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/DebugLog.h"
#include "world/markets/CBuyOfferDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/root/CEventsDatabase.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/markets/CMarketDigest.h"
#include "world/markets/CMarketEntries.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/PersonOwners.h"
#include "world/news/CNewspaperManager.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/humans/CSaveGame.h"
#include "world/clubs/CClubDatabase.h"
#include "world/markets/CClubTransferDesk.h"
#include "world/markets/CClubFeeRecords.h"
#include "world/people/CRetiredRecords.h"

namespace {

// The story of a player his club let go.
constexpr uint16_t kStoryPlayerReleased = 300;

// An ended offer goes to the human whose club made it, for his offer lists;
// nobody else keeps it.
template <typename Offer>
void KeepEndedOfferOrFree(CSaveGame* pHuman, Offer* pOffer, void (CEndedOfferReports::*take)(Offer*))
{
    // Ownership passes here in both cases: the human's lists take the offer, or it is deleted. The
    // caller must have unlinked it from the market's own list first and must not use it
    // afterwards.
    if (pHuman)
        (pHuman->EndedOffers().*take)(pOffer);
    else
        delete pOffer;
}

// The fee of a completed transfer, paid between the two clubs.
constexpr int kTransferFeeCategory = 87;
// A listing that holds this value loses no days, because AgeListing returns before the
// subtraction. A player on the leaving list gets it whatever number of days was asked for.
constexpr uint16_t kNoLimit = 65535;
// The yearly review of a player's work permit.
constexpr uint8_t kEventWorkPermitReview = 28;
// The countdown of an open buy offer. Loan offers borrow the value for their open byte, where the
// tests ask just for nonzero; the daily step also compares a buy offer's countdown with this exact
// value before it marks the offer as seen.
constexpr uint8_t kOpen = CBuyOfferDatabase::COUNTDOWN_AWAITING_ANSWER;
// The events that follow one buy offer, and one loan offer (all of them,
// and those a withdrawal of the player's offers ends).
constexpr uint8_t kBuyOfferEvents[] = {
    MARKET_EVENT_HUMAN_BID_ANSWER,     MARKET_EVENT_RAISE_BID_DUE,    MARKET_EVENT_PLAYER_ANSWERS_HUMAN,
    MARKET_EVENT_BETTER_CONTRACT_DUE,  MARKET_EVENT_HUMAN_ANSWER_DUE, MARKET_EVENT_SALE_CONFIRM_DUE,
    MARKET_EVENT_PURCHASE_CONFIRM_DUE, MARKET_EVENT_CONTRACT_DUE,     MARKET_EVENT_COMPLETE_TRANSFER};
constexpr uint8_t kLoanOfferEvents[] = {MARKET_EVENT_RAISE_BID_DUE,        MARKET_EVENT_HUMAN_LOAN_ANSWER,
                                        MARKET_EVENT_ANSWER_EXTENSION,     MARKET_EVENT_EXTEND_LOAN,
                                        MARKET_EVENT_LOAN_ANSWER_DUE,      MARKET_EVENT_LOAN_CONFIRM_DUE,
                                        MARKET_EVENT_BORROWER_CONFIRM_DUE, MARKET_EVENT_MAKE_LOAN};
constexpr uint8_t kLoanOfferEventsOfWithdrawal[] = {MARKET_EVENT_ANSWER_EXTENSION, MARKET_EVENT_EXTEND_LOAN,
                                                    MARKET_EVENT_MAKE_LOAN};
// Buy offers left unsettled this long end.
constexpr int kBuyOfferLifeDays = 42;
// Kind of a transfer record of a player given in part exchange.
constexpr uint8_t kTransferKindExchange = 4;
// A player with more open offers than these takes no new bid, and no new
// loan offer from a computer club.
constexpr int kMostOpenBuyOffers = 6;
// Both limits are tested with a greater-than: at 5 open loan offers a sixth is still let in, and
// at 6 the player is closed to computer clubs. For bids the last one let in is the seventh.
constexpr int kMostOpenLoanOffers = 5;

// A move goes to the records of the club it leaves and, when the club it
// joins plays in another division, to that division's too.
template <typename Values, typename Add>
void RecordMove(const CClubDatabase* pFrom, const CClubDatabase* pTo, const Values& values, Add add)
{
    // Either club may be missing, as when a free player signs, and a club may have no division.
    // Two clubs of the same division give one record, not two, because the second add is skipped
    // when the divisions match.
    CDivisionDatabase* pFromDivision = pFrom ? pFrom->m_pDivision : nullptr;
    CDivisionDatabase* pToDivision = pTo ? pTo->m_pDivision : nullptr;
    if (pFromDivision)
        (pFromDivision->*add)(values);
    if (pToDivision && pToDivision != pFromDivision)
        (pToDivision->*add)(values);
}

// Takes the player's first listing (as a walk of the market would find it)
// off the market; false when he has none.
template <typename Entry>
bool RemoveFirstListing(CPlayerOfferList<Entry>& market, ID_PLAYER idPlayer)
{
    const auto& nodes = market.OfPlayer(idPlayer);
    if (nodes.empty())
        return false;
    // The node is copied out before the removal, because nodes refers to the market's own list for
    // this player and Remove changes it. The entry is deleted last, once the market has let go of
    // it.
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
    // Say the last step ran on the 10th and today is the 13th, so d is 3. An entry made on the
    // 12th has waited 1 day, one made today 0, and one made on the 10th or earlier the full 3. An
    // entry without a date also takes d.
    const CDate made(dwMade);
    return dwMade != 0 && made > previous ? std::max(0, today.DaysBetween(made)) : d;
}

// d days more on a market for the listed player; a listing with a limit
// that counts down loses them. True when that runs it out.
template <typename Entry>
bool AgeListing(CPlayerDatabase* pPlayer, Entry* pEntry, int d, bool bCountsDown)
{
    // The player's own listing days grow even when the listing has no limit, so this comes before
    // the early return.
    pPlayer->AgeListing(d);
    if (!bCountsDown || pEntry->GetValue() == kNoLimit)
        return false;
    // Worked in a signed int so that it can pass below zero. With 3 days left and d of 5, nLeft is
    // -2: 0 is stored and the listing has run out. With 5 left and d of 3, 2 is stored and it
    // stays.
    const int nLeft = pEntry->GetValue() - d;
    pEntry->SetValue(static_cast<uint16_t>(std::max(0, nLeft)));
    return nLeft <= 0;
}

}  // namespace

// ---- the lists ----

void CMarketBook::AddBuyOffer(CBuyOfferDatabase* pOffer)
{
    m_lstBuyOffers.AddTail(pOffer);
    ++m_nBuyOfferCount;
}

// The offer must already name its player, since the list is kept by player. The book owns it from
// here on. The count is a separate number, so code that adds to or removes from the list has to
// move it as well.
void CMarketBook::AddLoanOffer(CLoanOfferDatabase* pOffer)
{
    m_lstLoanOffers.AddTail(pOffer);
    ++m_nLoanOfferCount;
}

void CMarketBook::AddListMarketEntry(CListMarketEntry* pEntry)
{
    m_lstListMarket.AddTail(pEntry);
}

void CMarketBook::AddLoanMarketEntry(CLoanMarketEntry* pEntry)
{
    m_lstLoanMarket.AddTail(pEntry);
}

// Deletes what the lists own and leaves them empty, ready to be filled again. The two offer counts
// are set back by hand, as emptying the lists does not touch them.
void CMarketBook::Clear()
{
    while (!m_lstListMarket.IsEmpty())
        delete static_cast<CListMarketEntry*>(m_lstListMarket.RemoveHead());
    while (!m_lstLoanMarket.IsEmpty())
        delete static_cast<CLoanMarketEntry*>(m_lstLoanMarket.RemoveHead());
    while (!m_lstBuyOffers.IsEmpty())
        delete static_cast<CBuyOfferDatabase*>(m_lstBuyOffers.RemoveHead());
    while (!m_lstLoanOffers.IsEmpty())
        delete static_cast<CLoanOfferDatabase*>(m_lstLoanOffers.RemoveHead());
    while (!m_lstPendingTransfers.IsEmpty()) {
        // A held move owns its offer: TransferPlayer took the offer out of the buy list before it
        // was parked here. It is therefore not among those deleted above and has to be freed with
        // its record.
        auto* pPending = static_cast<PENDINGTRANSFER*>(m_lstPendingTransfers.RemoveHead());
        delete pPending->pOffer;
        delete pPending;
    }
    m_nBuyOfferCount = m_nLoanOfferCount = 0;
}

// Searches the countries one by one because the events of one offer are spread over them: the
// deadline for a human's answer sits in the player's country, the completion of the transfer in
// the buyer's. The number is an offer's or a person's, depending on the event type.
void CMarketBook::DeleteEventsEverywhere(const CXList& countries, uint8_t byType, uint32_t dwDataID)
{
    // The event now current is neither unlinked nor deleted here, so a handler may call this for
    // its own type and number. Meeting it also ends the loop for that country, which would
    // otherwise find the same event again without end.
    const CEventsDatabase* pCurrent = CCountryDatabase::GetCurrentEvent();
    for (CCountryDatabase* pCountry : countries.Items<CCountryDatabase>()) {
        LPXLISTNODE pNode = nullptr;
        CEventsDatabase* pEvent = pCountry->FindEvent(byType, dwDataID, &pNode);
        while (pEvent && pEvent != pCurrent) {
            pCountry->RemoveEvent(pEvent);
            delete pEvent;
            // The search starts afresh after a removal, so that several events of the same type
            // and number go in one call.
            pEvent = pCountry->FindEvent(byType, dwDataID, &pNode);
        }
    }
}

// The first date stands: a second call with the same type and number changes nothing while the
// event waits. The daily step relies on this, as it asks again on each run for the completion of a
// confirmed move, which would otherwise keep being put off or be booked twice. Just the given
// country is searched, and a null one is passed over.
void CMarketBook::AddEventOnce(CCountryDatabase* pCountry, uint8_t byType, const CDate& date, uint32_t dwDataID)
{
    if (pCountry && !pCountry->FindEvent(byType, dwDataID))
        pCountry->AddEvent(byType, date, dwDataID);
}

// Closes the bid without removing it. A countdown of 0 marks it as ended, and the next
// DoTransferBuyEventsUpdate takes it off the list and hands it to a human bidder or frees it. The
// events go now, so that none of these types acts on a closed bid in the meantime.
void CMarketBook::EndBid(CBuyOfferDatabase* pOffer)
{
    for (uint8_t byType : kBuyOfferEvents)
        DeleteEventsEverywhere(m_World.GetCountries(), byType, pOffer->GetOfferID());
    pOffer->SetCountdown(0);
}

// Turns the delisting kind into calls on the two offer lists. DELIST_NO_OFFERS matches neither
// test, so the listing can go while the offers stand.
void CMarketBook::WithdrawOffersOfDelisting(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, int nKind)
{
    if (nKind == DELIST_ALL_OFFERS || nKind == DELIST_BUY_OFFERS)
        WithdrawPlayerBuyOffers(pPlayer, idClub, nMode, false);
    if (nKind == DELIST_ALL_OFFERS || nKind == DELIST_LOAN_OFFERS)
        WithdrawPlayerLoanOffers(pPlayer, idClub, nMode, false);
}

// ---- the two markets ----

CListMarketEntry* CMarketBook::FindListMarketEntry(ID_PLAYER idPlayer) const
{
    return m_lstListMarket.FindOfPlayer(idPlayer, [](const CListMarketEntry*) { return true; });
}

CLoanMarketEntry* CMarketBook::FindLoanMarketEntry(ID_PLAYER idPlayer) const
{
    return m_lstLoanMarket.FindOfPlayer(idPlayer, [](const CLoanMarketEntry*) { return true; });
}

// A player can be on one market at a time: a transfer state other than 0, a loan included, refuses
// him. The state, the asking price and the market entry are set together here, and
// RemovePlayerFromListMarket later needs both the state and the entry to take him off.
int CMarketBook::AddPlayerToListMarket(CPlayerDatabase* pPlayer, uint32_t dwAskingPrice, uint8_t byState,
                                       uint16_t wDays)
{
    if (!pPlayer || pPlayer->m_byTransferState != 0 ||
        (byState != PLAYER_TRANSFER_LISTED && byState != PLAYER_TRANSFER_LEAVING))
        return MARKET_REFUSED;
    // A player who is leaving costs nothing and stays listed without limit, so the caller's price
    // and days are overruled.
    if (byState == PLAYER_TRANSFER_LEAVING) {
        dwAskingPrice = 0;
        wDays = kNoLimit;
    }
    if (IsClubHumanManaged(pPlayer->m_pClub) && pPlayer->m_pCountry)
        pPlayer->m_pCountry->AddEvent(MARKET_EVENT_HUMAN_LISTING, CDate(m_World.GetGameDate().GetValue(), 1),
                                      pPlayer->m_idPerson);
    pPlayer->SetTransferState(byState);
    pPlayer->SetAskingPrice(dwAskingPrice);
    auto* pEntry = new CListMarketEntry(dwAskingPrice, pPlayer->m_idPerson, wDays, byState);
    // The date lets DaysToAge see that a listing made by today's own work has waited no days, so
    // the coming daily step does not charge it for time before it existed.
    pEntry->SetMadeDate(m_World.GetGameDate().GetValue());
    m_lstListMarket.AddTail(pEntry);
    return MARKET_DONE;
}

// Takes the days as given, so 65535 means a loan listing without limit here too. As on the other
// market, a player whose transfer state is not 0 is refused, and a human's player gets an event
// for the next day.
int CMarketBook::AddPlayerToLoanMarket(CPlayerDatabase* pPlayer, uint16_t wDays)
{
    if (!pPlayer || pPlayer->m_byTransferState != 0)
        return MARKET_REFUSED;
    pPlayer->SetTransferState(PLAYER_TRANSFER_LOAN_LISTED);
    auto* pEntry = new CLoanMarketEntry(pPlayer->m_idPerson, wDays);
    pEntry->SetMadeDate(m_World.GetGameDate().GetValue());
    m_lstLoanMarket.AddTail(pEntry);
    if (IsClubHumanManaged(pPlayer->m_pClub) && pPlayer->m_pCountry)
        pPlayer->m_pCountry->AddEvent(MARKET_EVENT_HUMAN_LOAN_LISTING, CDate(m_World.GetGameDate().GetValue(), 1),
                                      pPlayer->m_idPerson);
    return MARKET_DONE;
}

// The return value speaks of the listing alone. The offers of the given kind are withdrawn first,
// even for a player who is not on the list, so false does not mean that nothing changed.
// TransferPlayer and RemoveRetiredFromMarkets call this without looking at his state.
bool CMarketBook::RemovePlayerFromListMarket(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, int nKind)
{
    if (!pPlayer)
        return false;
    WithdrawOffersOfDelisting(pPlayer, idClub, nMode, nKind);
    if (pPlayer->m_byTransferState != PLAYER_TRANSFER_LISTED && pPlayer->m_byTransferState != PLAYER_TRANSFER_LEAVING)
        return false;
    if (!RemoveFirstListing(m_lstListMarket, pPlayer->m_idPerson))
        return false;
    if (pPlayer->m_pCountry)
        DeleteEventsEverywhere(m_World.GetCountries(), MARKET_EVENT_HUMAN_LISTING, pPlayer->m_idPerson);
    // The state goes back to 0 last, after the entry is gone. With 0 the player may be listed
    // again on either market.
    pPlayer->SetTransferState(0);
    return true;
}

// The loan market's counterpart of RemovePlayerFromListMarket, with the same order: offers first,
// then the state test and the entry. The short circuit matters, as RemoveFirstListing deletes the
// entry when it finds one and must not run for a player who is in another state.
bool CMarketBook::RemovePlayerFromLoanMarket(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, int nKind)
{
    if (!pPlayer)
        return false;
    WithdrawOffersOfDelisting(pPlayer, idClub, nMode, nKind);
    if (pPlayer->m_byTransferState != PLAYER_TRANSFER_LOAN_LISTED ||
        !RemoveFirstListing(m_lstLoanMarket, pPlayer->m_idPerson))
        return false;
    DeleteEventsEverywhere(m_World.GetCountries(), MARKET_EVENT_HUMAN_LOAN_LISTING, pPlayer->m_idPerson);
    pPlayer->SetTransferState(0);
    return true;
}

// Takes the player out of both markets, both offer lists and the held moves. ReleasePlayer uses it
// as well as RetirePlayer, so it serves players who stay in the game too. It leaves a running loan
// alone, which its callers end separately.
void CMarketBook::RemoveRetiredFromMarkets(CPlayerDatabase* pPlayer)
{
    if (!pPlayer)
        return;
    RemovePlayerFromListMarket(pPlayer, 0, OFFERS_REMOVE, DELIST_ALL_OFFERS);
    RemovePlayerFromLoanMarket(pPlayer, 0, OFFERS_REMOVE, DELIST_ALL_OFFERS);
    WithdrawPlayerBuyOffers(pPlayer, 0, OFFERS_REMOVE, false);
    WithdrawPlayerLoanOffers(pPlayer, 0, OFFERS_REMOVE, false);
    RemoveListItems<PENDINGTRANSFER>(
        m_lstPendingTransfers,
        [pPlayer](const PENDINGTRANSFER* pPending) {
            return pPending->pOffer && pPending->pOffer->GetPlayerID() == pPlayer->m_idPerson;
        },
        [](PENDINGTRANSFER* pPending) {
            // The held move is the owner of its offer, so both are freed together.
            delete pPending->pOffer;
            delete pPending;
        });
}

// Finishes a retirement that was marked earlier: without the retiring flag nothing happens. The
// steps run from the outside in, markets, loan, club or free list, then the retired file, so that
// nothing visited here still lists the player when his record is written away.
bool CMarketBook::RetirePlayer(CPlayerDatabase* pPlayer)
{
    if (!pPlayer || !(pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING))
        return false;
    // The identifier table must point back to this very player and not yet call him retired. This
    // stops a second retirement, and one under a number that now belongs to somebody else.
    LPITEMPLAYERINFORMATION pEntry = m_World.Identifiers().GetPlayerInformation(pPlayer->m_idPerson);
    if (!pEntry || pEntry->pPlayer != pPlayer || (pEntry->dwFlags & PLAYERINFO_RETIRED))
        return false;
    RemoveRetiredFromMarkets(pPlayer);
    // Must come before he leaves his club, because TransferPlayerLoan refuses a player who has
    // none. The loan's club and days are not used when a loan ends.
    if (pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN)
        TransferPlayerLoan(pPlayer, 0, false, 0);
    CClubDatabase* pClub = pPlayer->m_pClub;
    // Remembered for the way back: if the retired file cannot be written, he rejoins the squad
    // with the number he wore.
    const uint8_t bySquadNumber = pPlayer->m_bySquadNumber;
    // A free player leaves his country's list, which held him.
    CCountryDatabase* pFreeList = !pClub && pPlayer->m_pCountry && pPlayer->m_pCountry->RemoveCountryPlayer(pPlayer)
                                      ? pPlayer->m_pCountry
                                      : nullptr;
    if (pClub) {
        pClub->RemovePlayer(pPlayer, true);
        CClubTransferDesk(*pClub).RemoveTransferTargetByPlayer(pPlayer->m_idPerson);
        // A human's team sheet lets go of him while his record still exists.
        if (CSaveGame* pHuman = m_World.GetSaveGameForClub(pClub))
            pHuman->OnPlayerLeft(pPlayer);
    }
    if (IsDebugLogOn())
        DebugLog(2, "[CMarketBook::RetirePlayer] %s retires from %s", pPlayer->GetShortName(),
                 pClub ? pClub->GetName() : "no club");
    // The point of no return. On failure he goes back to where he came from, the club's squad or
    // the free list, and the call reports false. On success the code below uses the club alone and
    // leaves pPlayer untouched.
    if (!m_World.Retired().SavePlayerRetired(pEntry)) {
        DebugLog(0, "[CMarketBook::RetirePlayer] %s could not be written to the retired file and stays",
                 pPlayer->GetShortName());
        if (pClub) {
            pPlayer->SetSquadNumber(bySquadNumber);
            pClub->AddPlayer(pPlayer, false);
            pClub->UpdateSquadAverages();
        }
        // Set just when the country's list really held him, so a player who was on no list is not
        // put on one by the failure.
        if (pFreeList)
            pFreeList->AddCountryPlayer(pPlayer);
        return false;
    }
    if (pClub)
        pClub->UpdateSquadAverages();
    return true;
}

// Works in two stages. A player with a club moves to the free list of that club's country; a free
// player is marked as retiring, which is the mark RetirePlayer asks for. A true result therefore
// means either that he is now free or that he is about to leave the game.
bool CMarketBook::ReleasePlayer(CPlayerDatabase* pPlayer)
{
    if (!pPlayer || pPlayer->IsRetired())
        return false;
    if (!pPlayer->m_pClub) {
        // Released again while free: he leaves the game, once.
        if (pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING)
            return false;
        pPlayer->MarkRetiring();
        RemoveRetiredFromMarkets(pPlayer);
        return true;
    }
    // A move already agreed is not undone by a release; a club outside
    // every country has no free list to release him to.
    if (IsPendingTransfer(pPlayer->m_idPerson) || !pPlayer->m_pClub->m_pCountry)
        return false;
    // The loan ends first, while his own club is still set, so that the borrower's squad lets go
    // of him as well.
    if (pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN) {
        DebugLog(1, "This player has been on loan and has been sacked");
        TransferPlayerLoan(pPlayer, 0, false, 0);
    }
    RemoveRetiredFromMarkets(pPlayer);
    // Read before the removal and kept, because the story, the squad averages and the log below
    // still need the club he has left.
    CClubDatabase* pClub = pPlayer->m_pClub;
    CCountryDatabase* pCountry = pClub ? pClub->m_pCountry : nullptr;
    if (!pClub || !pCountry)
        return false;
    // Noted before he leaves. A player who was already marked as retiring is released without a
    // newspaper story.
    const bool bMarkedBefore = (pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING) != 0;
    pClub->RemovePlayer(pPlayer, true);
    CClubTransferDesk(*pClub).RemoveTransferTargetByPlayer(pPlayer->m_idPerson);
    if (CSaveGame* pHuman = m_World.GetSaveGameForClub(pClub))
        pHuman->OnPlayerLeft(pPlayer);
    // His terms with the club are dropped once he is out of the squad and before he joins the free
    // list, so he is listed without them.
    pPlayer->DropClubTerms();
    pCountry->AddCountryPlayer(pPlayer);
    pClub->UpdateSquadAverages();
    if (!bMarkedBefore)
        if (CNewspaperStory* pStory = pClub->AddNewspaperStory(0, kStoryPlayerReleased))
            pStory->SetParameterSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
    DebugLog(2, "[CMarketBook::ReleasePlayer] %s is released by %s", pPlayer->GetShortName(), pClub->GetName());
    return true;
}

// ---- offers ----

int CMarketBook::CountOpenBuyOffers(ID_PLAYER idPlayer) const
{
    // Closed offers stay in the list until the next daily step, so the length of the player's list
    // would count too many. A countdown other than 0 adds 1.
    int n = 0;
    for (LPXLISTNODE pNode : m_lstBuyOffers.OfPlayer(idPlayer))
        n += static_cast<const CBuyOfferDatabase*>(pNode->pData)->GetCountdown() != 0;
    return n;
}

int CMarketBook::CountOpenLoanOffers(ID_PLAYER idPlayer) const
{
    // The same count for loans, where the open byte takes the place of the countdown.
    int n = 0;
    for (LPXLISTNODE pNode : m_lstLoanOffers.OfPlayer(idPlayer))
        n += LoanOfferFields::Open(static_cast<const CLoanOfferDatabase*>(pNode->pData)) != 0;
    return n;
}

// True when some offer still lacks the club's answer and this club is the one concerned. It walks
// both lists in full, since they are kept by player and not by club.
bool CMarketBook::HasOfferAwaitingAnswer(const CClubDatabase* pClub)
{
    if (!pClub)
        return false;
    // An extension is matched with the club the player is on loan at, a bid or a plain loan offer
    // with the club he belongs to. An offer whose player no longer exists concerns nobody.
    auto owns = [&](ID_PLAYER idPlayer, bool bExtension) {
        const CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(idPlayer);
        if (!pPlayer)
            return false;
        return bExtension
                   ? pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN && pPlayer->m_wLoanClubId == pClub->m_wClubId
                   : pPlayer->m_pClub == pClub;
    };
    for (const CBuyOfferDatabase* p : m_lstBuyOffers.Items<CBuyOfferDatabase>())
        if (!(p->GetFlags() & BUYOFFER_ANSWERED) && owns(p->GetPlayerID(), false))
            return true;
    for (const CLoanOfferDatabase* p : m_lstLoanOffers.Items<CLoanOfferDatabase>())
        if (!(p->GetFlags() & LOANOFFER_ANSWERED) && owns(p->GetPlayerID(), p->GetKind() == LOANOFFER_KIND_EXTENSION))
            return true;
    return false;
}

// A club has at most one buy offer for a player as MakeBuyOfferToClub and OfferNewContract make
// them, so player and bidder together pick it out. The result may be a closed offer that the daily
// step has not yet collected.
CBuyOfferDatabase* CMarketBook::GetBuyOffer(ID_PLAYER idPlayer, ID_CLUB idClub) const
{
    return m_lstBuyOffers.FindOfPlayer(idPlayer,
                                       [&](const CBuyOfferDatabase* p) { return p->GetBiddingClubID() == idClub; });
}

bool CMarketBook::HasBuyOffer(ID_PLAYER idPlayer, ID_CLUB idClub) const
{
    // The two questions differ: with a club, even its closed offer counts while it is in the list;
    // with club 0, just open offers of whatever club do.
    return idClub ? GetBuyOffer(idPlayer, idClub) != nullptr : CountOpenBuyOffers(idPlayer) > 0;
}

CLoanOfferDatabase* CMarketBook::GetLoanOffer(ID_PLAYER idPlayer, ID_CLUB idClub) const
{
    return m_lstLoanOffers.FindOfPlayer(idPlayer,
                                        [&](const CLoanOfferDatabase* p) { return p->GetClubID() == idClub; });
}

// Walks the whole list, because it is sorted by player and the number gives no hint of him. Null
// when the offer has gone.
CBuyOfferDatabase* CMarketBook::FindBuyOfferByID(uint32_t dwOfferID) const
{
    return m_lstBuyOffers.List().FindItem<CBuyOfferDatabase>(
        [&](const CBuyOfferDatabase* p) { return p->GetOfferID() == dwOfferID; });
}

CLoanOfferDatabase* CMarketBook::FindLoanOfferByID(uint32_t dwOfferID) const
{
    return m_lstLoanOffers.List().FindItem<CLoanOfferDatabase>(
        [&](const CLoanOfferDatabase* p) { return p->GetOfferID() == dwOfferID; });
}

// Held moves are no longer in the buy offer list, so GetBuyOffer does not see them. Code that
// makes offers or releases a player asks here as well, to leave an agreed move alone.
bool CMarketBook::IsPendingTransfer(ID_PLAYER idPlayer) const
{
    for (const PENDINGTRANSFER* p : m_lstPendingTransfers.Items<PENDINGTRANSFER>())
        if (p->pOffer && p->pOffer->GetPlayerID() == idPlayer)
            return true;
    return false;
}

// Makes a new bid or renews a human's standing one. The refusals come first and change nothing;
// after them the offer is filled, added to the list and given its next step. pTerms may be null,
// which leaves the terms at their defaults. A bid by the player's own club is a new contract and
// takes another path.
int CMarketBook::MakeBuyOfferToClub(CPlayerDatabase* pPlayer, CClubDatabase* pClub, int32_t nTotal,
                                    const uint32_t* pTerms, uint32_t dwValue1, uint32_t dwValue2)
{
    if (!pPlayer || !pClub || pPlayer->IsRetired() || (pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING) || nTotal < 0)
        return MARKET_REFUSED;
    if (pPlayer->m_pClub == pClub)
        return OfferNewContract(pPlayer, pClub);
    // Such a player can still be had at the asking price or above. The price is widened to 64 bits
    // so that a large unsigned value does not turn negative in the comparison.
    if ((pPlayer->m_dwFlags & (PLAYER_FLAG_NOT_FOR_SALE | PLAYER_FLAG_NEWLY_SIGNED)) &&
        nTotal < static_cast<int64_t>(pPlayer->m_dwAskingPrice)) {
        DebugLog(1, "[CMarketBook::MakeBuyOfferToClub] Player has just been bought or not for sale and the offer "
                    "is less than asking price");
        return MARKET_REFUSED;
    }
    // A human's bid made again replaces his standing one; a computer club
    // bids once.
    CBuyOfferDatabase* pStanding = GetBuyOffer(pPlayer->m_idPerson, pClub->GetID());
    // The limit on open bids applies to new offers alone. A human at the limit can still improve
    // the bid he has, because renewing it does not raise the count.
    if (IsPendingTransfer(pPlayer->m_idPerson) || (pStanding && !IsClubHumanManaged(pClub)) ||
        (!pStanding && CountOpenBuyOffers(pPlayer->m_idPerson) > kMostOpenBuyOffers))
        return MARKET_REFUSED;
    if (pClub->m_pCountry && !pClub->m_pCountry->IsTransferWindowOpenToday())
        return MARKET_REFUSED;
    if (CClubTransferDesk(*pClub).MustRefusePurchase(pPlayer, nTotal, m_World.GetSaveGameForClub(pPlayer->m_pClub)))
        return MARKET_REFUSED;
    CBuyOfferDatabase* pOffer = pStanding;
    if (pStanding) {
        // The number is kept through the reset, as the offer is the same one to whoever holds its
        // number. Events booked under it belong to the old terms and would act on the new ones, so
        // they go first.
        const uint32_t dwOfferID = pStanding->GetOfferID();
        for (uint8_t byType : kBuyOfferEvents)
            DeleteEventsEverywhere(m_World.GetCountries(), byType, dwOfferID);
        // The talks go on: the refusals of the club and of the player
        // still count towards the three that end them.
        const uint8_t byClubRefusals = pStanding->GetClubAnswer();
        const uint16_t wCounters = pStanding->GetValue122();
        *pStanding = CBuyOfferDatabase();
        // The reset has cleared the player too, although the offer is still in the list under him.
        // The same player is set again below, before the list is next used, so its place stays
        // right.
        pStanding->SetOfferID(dwOfferID);
        pStanding->SetClubAnswer(byClubRefusals);
        pStanding->SetValue122(wCounters);
    } else {
        pOffer = new CBuyOfferDatabase;
        pOffer->SetOfferID(m_World.IssueOfferID());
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
    // Marks a bid that is money alone. A total of 500000 with no terms gives true; one nonzero
    // term or a total of 0 gives false.
    pOffer->SetFeeOnly(!bTerms && nTotal > 0);
    pOffer->SetCountdown(kOpen);
    pOffer->SetMadeDate(m_World.GetGameDate().GetValue());
    // The lists are kept by player: a new offer joins once it names him.
    if (!pStanding) {
        m_lstBuyOffers.AddTail(pOffer);
        ++m_nBuyOfferCount;
    }
    // A player with a club: his club answers in a day; a free player weighs
    // the offer himself once a contract is proposed.
    if (pPlayer->m_pClub)
        AddEventOnce(pPlayer->m_pCountry, MARKET_EVENT_ANSWER_BIDS, CDate(m_World.GetGameDate().GetValue(), 1),
                     pPlayer->m_idPerson);
    else
        CClubTransferDesk(*pClub).ProposeBuyContract(pOffer);
    return MARKET_DONE;
}

int CMarketBook::OfferNewContract(CPlayerDatabase* pPlayer, CClubDatabase* pClub)
{
    // His own club has no fee to agree: the offer starts agreed with the
    // club and waits for the contract put to him.
    if (IsPendingTransfer(pPlayer->m_idPerson) || GetBuyOffer(pPlayer->m_idPerson, pClub->GetID()))
        return MARKET_REFUSED;
    auto* pOffer = new CBuyOfferDatabase;
    pOffer->SetOfferID(m_World.IssueOfferID());
    pOffer->SetPlayerID(pPlayer->m_idPerson);
    pOffer->SetBiddingClubID(pClub->GetID());
    // Bidder and second party are the same club here. When the contract is agreed, TransferPlayer
    // sees that the buyer is already his club and goes to SignNewContract instead of moving him.
    pOffer->SetSecondParty(pClub->GetID());
    // Answered with 0 refusals reads as a yes from the club, so the talks begin at the contract.
    pOffer->SetFlags(BUYOFFER_ANSWERED);
    pOffer->SetClubAnswer(0);
    pOffer->SetCountdown(kOpen);
    m_lstBuyOffers.AddTail(pOffer);
    ++m_nBuyOfferCount;
    return MARKET_DONE;
}

// Makes a loan offer or renews the one this club already has for the player. A renewed offer keeps
// its number, kind and refusal counts; date, days, wage, flags and open byte are set anew.
// Afterwards the lender is told or given a day to answer.
int CMarketBook::MakeLoanOffer(CPlayerDatabase* pPlayer, uint8_t byKind, ID_CLUB idClub, uint16_t wDays,
                               uint32_t dwWage)
{
    CClubDatabase* pClub = m_World.GetClubFromID(idClub);
    if (!pPlayer || !pClub)
        return MARKET_REFUSED;
    // A club cannot borrow its own player, but the test lets it through while he is out on loan.
    if ((pPlayer->m_pClub == pClub && pPlayer->m_byTransferState != PLAYER_TRANSFER_ON_LOAN) ||
        IsPendingTransfer(pPlayer->m_idPerson))
        return MARKET_REFUSED;
    CLoanOfferDatabase* pOffer = GetLoanOffer(pPlayer->m_idPerson, idClub);
    const bool bHuman = IsClubHumanManaged(pClub);
    if (pOffer) {
        pOffer->SetWord(0, m_World.GetGameDate().GetValue());
        pOffer->SetHalf(0, wDays);
        pOffer->SetWord(1, dwWage);
        // Clearing the flags drops the earlier answers and the seen mark, so the next loan step
        // treats the offer as new and sets a human lender a fresh deadline. The refusal counts
        // stay and still lead to the three that end the talks.
        LoanOfferFields::SetFlags(pOffer, 0);
        LoanOfferFields::SetOpen(pOffer, kOpen);
        DeleteEventsEverywhere(m_World.GetCountries(), MARKET_EVENT_BETTER_LOAN_DUE, pOffer->GetOfferID());
        // A human lender's three weeks to answer start again with the
        // request he is to answer.
        if (IsClubHumanManaged(pPlayer->m_pClub))
            DeleteEventsEverywhere(m_World.GetCountries(), MARKET_EVENT_LOAN_ANSWER_DUE, pOffer->GetOfferID());
    } else {
        // Computer clubs alone are held to the limit; a human may ask however many offers are
        // open.
        if (!bHuman && CountOpenLoanOffers(pPlayer->m_idPerson) > kMostOpenLoanOffers)
            return MARKET_REFUSED;
        pOffer = new CLoanOfferDatabase;
        pOffer->SetOfferID(m_World.IssueLoanOfferID());
        pOffer->SetKind(byKind);
        pOffer->SetClubID(idClub);
        pOffer->SetPlayerID(pPlayer->m_idPerson);
        pOffer->SetWord(0, m_World.GetGameDate().GetValue());
        pOffer->SetHalf(0, wDays);
        pOffer->SetWord(1, dwWage);
        LoanOfferFields::SetOpen(pOffer, kOpen);
        // Added after the player is set, as the list files the offer under him.
        m_lstLoanOffers.AddTail(pOffer);
        ++m_nLoanOfferCount;
    }
    if (bHuman && pClub->m_pCountry)
        pClub->m_pCountry->AddEvent(MARKET_EVENT_HUMAN_LOAN_ANSWER, CDate(m_World.GetGameDate().GetValue(), 1),
                                    pOffer->GetOfferID());
    // A free player has nobody to answer for him, so nothing is booked. A human lender gets a news
    // item that carries the offer's number. A computer lender answers in 7 days: plain loan offers
    // share one event under the player, while an extension has an event under its own number.
    if (pPlayer->m_pClub) {
        if (IsClubHumanManaged(pPlayer->m_pClub)) {
            if (CNewsItem* pItem = pPlayer->m_pClub->AddNewsItem(NEWS_LOAN_OFFER_MADE)) {
                pItem->SetSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
                pItem->SetSlot(NEWS_SLOT_CLUB_B, idClub);
                pItem->SetSlot(NEWS_SLOT_VALUE, pOffer->GetOfferID());
            }
        } else if (byKind == LOANOFFER_KIND_LOAN)
            AddEventOnce(pPlayer->m_pCountry, MARKET_EVENT_ANSWER_LOANS, CDate(m_World.GetGameDate().GetValue(), 7),
                         pPlayer->m_idPerson);
        else if (pPlayer->m_pCountry)
            pPlayer->m_pCountry->AddEvent(MARKET_EVENT_ANSWER_EXTENSION, CDate(m_World.GetGameDate().GetValue(), 7),
                                          pOffer->GetOfferID());
    }
    return MARKET_DONE;
}

// Removes one club's bid at once and frees it, without a report among the ended offers. A pointer
// to the offer is dead after this returns MARKET_DONE, which matters to SignNewContract, whose
// pOffer is deleted here.
int CMarketBook::WithdrawBuyOffer(ID_PLAYER idPlayer, ID_CLUB idClub, bool bNotify)
{
    CBuyOfferDatabase* pOffer = GetBuyOffer(idPlayer, idClub);
    if (!pOffer)
        return MARKET_REFUSED;
    // Done while the offer still exists, since its number is the key to its events.
    for (uint8_t byType : kBuyOfferEvents)
        DeleteEventsEverywhere(m_World.GetCountries(), byType, pOffer->GetOfferID());
    if (bNotify)
        if (CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(idPlayer); pPlayer && pPlayer->m_pClub)
            if (CNewsItem* pItem = pPlayer->m_pClub->AddNewsItem(NEWS_BUY_OFFER_WITHDRAWN))
                pItem->SetSlot(NEWS_SLOT_PERSON, idPlayer);
    // Unlinked before it is deleted, so that the list at no moment points to a freed offer.
    m_lstBuyOffers.Remove(m_lstBuyOffers.Find(pOffer));
    delete pOffer;
    --m_nBuyOfferCount;
    return MARKET_DONE;
}

// The loan offer's counterpart of WithdrawBuyOffer, with the same order: events, news to the
// player's club, list, memory, count.
int CMarketBook::WithdrawLoanOffer(ID_PLAYER idPlayer, ID_CLUB idClub, bool bNotify)
{
    CLoanOfferDatabase* pOffer = GetLoanOffer(idPlayer, idClub);
    if (!pOffer)
        return MARKET_REFUSED;
    for (uint8_t byType : kLoanOfferEvents)
        DeleteEventsEverywhere(m_World.GetCountries(), byType, pOffer->GetOfferID());
    if (bNotify)
        if (CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(idPlayer); pPlayer && pPlayer->m_pClub)
            if (CNewsItem* pItem = pPlayer->m_pClub->AddNewsItem(NEWS_LOAN_OFFER_WITHDRAWN))
                pItem->SetSlot(NEWS_SLOT_PERSON, idPlayer);
    m_lstLoanOffers.Remove(m_lstLoanOffers.Find(pOffer));
    delete pOffer;
    --m_nLoanOfferCount;
    return MARKET_DONE;
}

// Ends the player's bids in one of two ways. OFFERS_END leaves them in the list, marked for the
// next daily step; the other mode takes them out now. With bKeep the bid of idClub is treated
// apart: marked finished in the first mode, left alone in the second. Club 0 stands for no club.
void CMarketBook::WithdrawPlayerBuyOffers(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, bool bKeep)
{
    if (!pPlayer)
        return;
    // A copy: removing an offer changes the player's nodes.
    const std::vector<LPXLISTNODE> nodes = m_lstBuyOffers.OfPlayer(pPlayer->m_idPerson);
    for (LPXLISTNODE pNode : nodes) {
        auto* pOffer = static_cast<CBuyOfferDatabase*>(pNode->pData);
        DeleteEventsEverywhere(m_World.GetCountries(), MARKET_EVENT_COMPLETE_TRANSFER, pOffer->GetOfferID());
        // A human's bid that ends this way reads as refused by whoever
        // had not yet said yes.
        if (IsClubHumanManaged(m_World.GetClubFromID(pOffer->GetBiddingClubID())) &&
            !IsClubHumanManaged(m_World.GetClubFromID(idClub))) {
            // Written before the offer is handed on, because TakeBuyOffer copies the record as it
            // stands into the report. An unanswered bid becomes one refusal by the club; a bid the
            // club had accepted becomes one refusal by the player; a bid the club had refused is
            // left as it is.
            if (!(pOffer->GetFlags() & BUYOFFER_ANSWERED)) {
                pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | BUYOFFER_ANSWERED));
                pOffer->SetClubAnswer(1);
            } else if (pOffer->GetClubAnswer() == 0) {
                pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | BUYOFFER_PLAYER_ANSWERED));
                pOffer->SetPlayerAnswer(1);
            }
        }
        const bool bKept = bKeep && pOffer->GetBiddingClubID() == idClub;
        // In this mode nothing is unlinked, so the offers are still in the list after the call and
        // the count does not change.
        if (nMode == OFFERS_END) {
            if (bKept)
                pOffer->SetFinished(true);
            else
                pOffer->SetCountdown(0);
        } else if (!bKept) {
            m_lstBuyOffers.Remove(pNode);
            --m_nBuyOfferCount;
            // A human bidder keeps his bid among his ended offers, and hears
            // that the deal is off, rather than losing it without a word.
            CClubDatabase* pBidder = m_World.GetClubFromID(pOffer->GetBiddingClubID());
            // Null for a computer bidder, and also for the player's own club, whose offer is a new
            // contract and not a bid. Such an offer is simply freed. A human whose bid was already
            // closed keeps it but gets no news.
            CSaveGame* pHuman = pBidder && pBidder != pPlayer->m_pClub ? m_World.GetSaveGameForClub(pBidder) : nullptr;
            if (pHuman && pOffer->GetCountdown() != 0)
                if (CNewsItem* pItem = pBidder->AddNewsItem(NEWS_BUY_OFFER_WITHDRAWN)) {
                    pItem->SetSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
                    if (pOffer->GetSecondParty())
                        pItem->SetSlot(NEWS_SLOT_CLUB_B, pOffer->GetSecondParty());
                }
            KeepEndedOfferOrFree(pHuman, pOffer, &CEndedOfferReports::TakeBuyOffer);
        }
    }
}

// Follows WithdrawPlayerBuyOffers, with the open byte in place of the countdown and byte 1 in
// place of the finished mark. In the removing mode the offer is deleted outright, with no report
// and no news.
void CMarketBook::WithdrawPlayerLoanOffers(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, bool bKeep)
{
    if (!pPlayer)
        return;
    // A copy: removing an offer changes the player's nodes.
    const std::vector<LPXLISTNODE> nodes = m_lstLoanOffers.OfPlayer(pPlayer->m_idPerson);
    for (LPXLISTNODE pNode : nodes) {
        auto* pOffer = static_cast<CLoanOfferDatabase*>(pNode->pData);
        for (uint8_t byType : kLoanOfferEventsOfWithdrawal)
            DeleteEventsEverywhere(m_World.GetCountries(), byType, pOffer->GetOfferID());
        const bool bKept = bKeep && pOffer->GetClubID() == idClub;
        if (nMode == OFFERS_END) {
            if (bKept)
                pOffer->SetByte(1, 1);
            else
                LoanOfferFields::SetOpen(pOffer, 0);
        } else if (!bKept) {
            m_lstLoanOffers.Remove(pNode);
            --m_nLoanOfferCount;
            delete pOffer;
        }
    }
}

// ---- completed moves ----

int CMarketBook::TransferPlayer(CBuyOfferDatabase* pOffer)
{
    // Completes an accepted offer. MARKET_DONE means that the offer has been used up: deleted,
    // held for the window or signed as a contract, and the caller must let go of it. A refusal
    // leaves the offer as it was and still the caller's concern.
    if (!pOffer)
        return MARKET_REFUSED;
    CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(pOffer->GetPlayerID());
    CClubDatabase* pBuyer = m_World.GetClubFromID(pOffer->GetBiddingClubID());
    // The same club as buyer and owner means a new contract, but just when one has been put to
    // him. Without a proposal the next test refuses the offer.
    if (pPlayer && pBuyer && pPlayer->m_pClub == pBuyer && (pOffer->GetFlags() & BUYOFFER_CONTRACT_PROPOSED) &&
        !(pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING))
        return SignNewContract(pPlayer, pOffer);
    if (!pPlayer || !pBuyer || pPlayer->m_pClub == pBuyer || (pPlayer->m_dwFlags & PLAYER_FLAG_RETIRING)) {
        DebugLog(1, "[CMarketBook::TransferPlayer] Offer %u can no longer be completed", pOffer->GetOfferID());
        return MARKET_REFUSED;
    }
    // Several players may accept one club's offers on the same day: the
    // squad limit is checked again when each move completes.
    if (CClubTransferDesk(*pBuyer).MustRefusePurchase(pPlayer, 0, nullptr)) {
        DebugLog(1, "[CMarketBook::TransferPlayer] %s has no room for %s", pBuyer->m_szName, pPlayer->GetShortName());
        return MARKET_REFUSED;
    }
    // Taken out first because the withdrawals below delete the offers they find in this list for
    // the player, and this one is needed to the end. An offer that comes from the held moves is in
    // no list, hence the test.
    if (LPXLISTNODE pNode = m_lstBuyOffers.Find(pOffer)) {
        m_lstBuyOffers.Remove(pNode);
        --m_nBuyOfferCount;
    }
    // A country whose window is shut holds the move until the window opens.
    CDate windowEnd;
    if (pBuyer->m_pCountry && !pBuyer->m_pCountry->GetTransferWindowState(&windowEnd)) {
        // The held move now owns the offer. It is dated one day after the date the country gave,
        // and the daily step tries it again once that day has come.
        AddPendingTransfer(CDate(windowEnd.GetValue(), 1).GetValue(), pOffer);
        return MARKET_DONE;
    }
    // Kept from before the removal, since fee, history and exchange need the old club after he has
    // left it.
    CClubDatabase* pSeller = pPlayer->m_pClub;
    // Decided here, while the leaving state can still be read; the delisting below sets it back to
    // 0. A free move costs nothing even if the offer names a sum.
    const bool bFree = pPlayer->m_byTransferState == PLAYER_TRANSFER_LEAVING || !pSeller;
    const int32_t nFee = bFree ? 0 : static_cast<int32_t>(pOffer->GetValue100());
    if (pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN)
        TransferPlayerLoan(pPlayer, 0, false, 0);
    // Comes before the delisting because the news depends on his old club and his transfer state,
    // and both are about to change.
    AnnouncePlayerMove(pPlayer, pBuyer, false);
    // Read after a loan has ended and before the delisting clears it. It goes into the transfer
    // record at the end.
    const uint8_t byListing = pPlayer->m_byTransferState;
    RemovePlayerFromListMarket(pPlayer, 0, OFFERS_REMOVE, DELIST_ALL_OFFERS);
    RemovePlayerFromLoanMarket(pPlayer, 0, OFFERS_REMOVE, DELIST_ALL_OFFERS);
    WithdrawPlayerBuyOffers(pPlayer, 0, OFFERS_REMOVE, false);
    WithdrawPlayerLoanOffers(pPlayer, 0, OFFERS_REMOVE, false);

    // He leaves the free list before he joins the squad, so that he is not held in two places.
    if (!pSeller && pPlayer->m_pCountry)
        pPlayer->m_pCountry->RemoveCountryPlayer(pPlayer);
    // Settles what is still owed from his previous move. It has to run before the new terms
    // overwrite the block that holds those instalments.
    if (pSeller)
        CContractClauses(*pSeller).PayOutstandingInstalments(*pPlayer);
    // A fee in instalments: the first now, with what rounding leaves over,
    // the rest month by month from the player's terms (his new club's
    // finance run).
    const int nInstalments = static_cast<int>(pOffer->GetTerm(PLAYER_TERMS_COUNTS) & 0xFF);
    const int64_t nInstalment = pOffer->GetTerm(PLAYER_TERMS_INSTALMENT);
    // A fee of 1000000 in 3 instalments of 300000: the 2 later ones make 600000, which is less
    // than the fee, so 400000 is paid now. If the later ones came to the fee or more, nothing
    // would be left for today, and the whole fee is paid at once instead. The 64-bit product
    // cannot overflow.
    const bool bByInstalments =
        nFee > 0 && pSeller && nInstalments > 1 && nInstalment > 0 && nInstalment * (nInstalments - 1) < nFee;
    const int32_t nPaidNow = bByInstalments ? static_cast<int32_t>(nFee - nInstalment * (nInstalments - 1)) : nFee;
    for (int i = 0; i < PLAYER_TRANSFER_BLOCK_WORDS; ++i)
        pPlayer->SetTransferTerm(i, bFree ? 0 : pOffer->GetTerm(i));
    // The low byte becomes the number still to pay: 2 in the example of three, 0 when the fee is
    // paid whole. The other bits stay as the offer had them. This and the former club are set
    // after the copy, which would overwrite them.
    const uint32_t dwCounts = pPlayer->m_adwTransferBlock[PLAYER_TERMS_COUNTS];
    pPlayer->SetTransferTerm(PLAYER_TERMS_COUNTS,
                             (dwCounts & ~0xFFu) | static_cast<uint32_t>(bByInstalments ? nInstalments - 1 : 0));
    pPlayer->SetTransferTerm(PLAYER_TERMS_FORMER_CLUB, pSeller ? pSeller->m_wClubId : 0);
    if (pSeller) {
        // The record takes the full fee, while the finance entry below takes what changes hands
        // today.
        CClubFeeRecords(*pSeller).NoteFeeOfSecondKind(pPlayer, nFee);
        pSeller->RemovePlayer(pPlayer, true);
        // A human's team sheet and squad list let go of him.
        if (CSaveGame* pHuman = m_World.GetSaveGameForClub(pSeller))
            pHuman->OnPlayerLeft(pPlayer);
        pSeller->AddFinanceTransaction(kTransferFeeCategory, nPaidNow, 0, pPlayer->m_idPerson, pBuyer->m_wClubId);
        CClubTransferDesk(*pSeller).RemoveTransferTargetByPlayer(pPlayer->m_idPerson);
    }
    // The same sum in the other amount column: the seller books it as the first amount, the buyer
    // as the second. Both amounts are 0 on a free move.
    pBuyer->AddFinanceTransaction(kTransferFeeCategory, 0, nPaidNow, pPlayer->m_idPerson,
                                  pSeller ? pSeller->m_wClubId : 0);
    CClubFeeRecords(*pBuyer).NoteFeeOfFirstKind(pPlayer, nFee, pSeller);
    // Chosen before he joins: his old number may already be worn at the new club.
    pPlayer->SetSquadNumber(pBuyer->GetLowestFreeSquadNumber());
    pBuyer->AddPlayer(pPlayer, true);
    CClubTransferDesk(*pBuyer).RemoveTransferTargetByPlayer(pPlayer->m_idPerson);
    // The cups he has played in this season are closed to him at his new
    // club, and his new country decides on his permit.
    pPlayer->CarryCupTies();
    // A review booked for his old permit is dropped before the test decides anew, so that it does
    // not act on a decision that no longer holds.
    DeleteEventsEverywhere(m_World.GetCountries(), kEventWorkPermitReview, pPlayer->m_idPerson);
    pPlayer->DoWorkPermitTest();
    pPlayer->RefreshRatingAndValue();
    // A contract put to him and accepted is carried in the offer as packed words. Without one he
    // gets a generated contract that fits the buyer and its division.
    if (pOffer->GetFlags() & BUYOFFER_CONTRACT_PROPOSED) {
        uint32_t adwWords[CBuyOfferDatabase::CONTRACT_WORDS];
        for (int i = 0; i < CBuyOfferDatabase::CONTRACT_WORDS; ++i)
            adwWords[i] = pOffer->GetContractWord(i);
        CPlayerDatabase::UnpackContract(adwWords, pPlayer->m_Contract);
    } else {
        pPlayer->GenerateContract(pPlayer->m_Contract, pBuyer->m_pDivision, pBuyer, false);
    }
    // Drawn after the contract is in place, whichever of the two ways it came.
    pPlayer->DrawContractClauses();
    pPlayer->SetAskingPrice(0);
    // Ends the transfer state after the move, so that he can be listed again by his new club.
    pPlayer->EndTransferState();
    // His old club's release does not follow him.
    pPlayer->SetFlag(PLAYER_FLAG_RELEASED, false);
    pPlayer->AddCareerEntry(pBuyer, true);
    pBuyer->UpdateSquadAverages();
    if (pSeller)
        pSeller->UpdateSquadAverages();
    TRANSFERHISTORYVALUES record;
    // The record names the player, the whole fee and both clubs, with 0 for a missing seller. The
    // sum is the agreed fee even when just a part has been paid.
    record.dwValue0 = pPlayer->m_idPerson;
    record.dwValue1 = static_cast<uint32_t>(nFee);
    record.wValue0 = pSeller ? pSeller->m_wClubId : 0;
    record.wValue1 = pBuyer->m_wClubId;
    record.date = m_World.GetGameDate();
    record.byValue = byListing;
    RecordMove(pSeller, pBuyer, record, &CDivisionDatabase::AddTransferRecord);
    DebugLog(2, "[CMarketBook::TransferPlayer] %s moves from %s to %s for %d", pPlayer->GetShortName(),
             pSeller ? pSeller->GetName() : "no club", pBuyer->GetName(), nFee);
    // The buyer's player offered in part exchange goes the other way.
    if (CPlayerDatabase* pExchange = pSeller ? m_World.GetPlayerFromID(pOffer->GetExchangePlayerID()) : nullptr;
        pExchange && pExchange != pPlayer)
        TransferPlayerExchange(pExchange, pBuyer, pSeller);
    // Freed last, because the exchange above still reads its player from it. It was unlinked near
    // the start, so no list points to it.
    delete pOffer;
    return MARKET_DONE;
}

// Must run while the player is still at his old club and still in his old transfer state, since
// the kind of news is read from both. A move to the club he is already at gives no news.
void CMarketBook::AnnouncePlayerMove(const CPlayerDatabase* pPlayer, const CClubDatabase* pNewClub, bool bExchange)
{
    const CClubDatabase* pOldClub = pPlayer ? pPlayer->m_pClub : nullptr;
    if (!pPlayer || !pNewClub || pNewClub == pOldClub)
        return;
    // A player out of contract or on the free list joins as a free man.
    const bool bReleased = !pOldClub || (!bExchange && pPlayer->m_byTransferState == PLAYER_TRANSFER_LEAVING);
    // An exchange goes before a release: a player given in exchange is announced as such even when
    // he was on the leaving list. The slot for the old club is filled just when there is one, as
    // not being released implies it.
    const NEWSTYPE eJoined = bExchange   ? NEWS_EXCHANGE_PLAYER_JOINED
                             : bReleased ? NEWS_RELEASED_PLAYER_JOINED
                                         : NEWS_PLAYER_JOINED;
    if (CNewsItem* pItem = pNewClub->AddNewsItem(eJoined)) {
        pItem->SetSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
        if (!bReleased)
            pItem->SetSlot(NEWS_SLOT_CLUB_B, pOldClub->m_wClubId);
    }
    // The club he leaves hears of it, whether he went for a fee or on the
    // free list at the end of his contract.
    if (pOldClub)
        if (CNewsItem* pItem = pOldClub->AddNewsItem(bExchange ? NEWS_EXCHANGE_PLAYER_LEFT : NEWS_PLAYER_LEFT)) {
            pItem->SetSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
            pItem->SetSlot(NEWS_SLOT_CLUB_B, pNewClub->m_wClubId);
        }
}

// Takes over a contract at his own club. There is no fee, no change of squad and no transfer
// record; the packed words replace his contract, and his request for a new one is settled. It
// needs a player with a club, which TransferPlayer has checked.
int CMarketBook::SignNewContract(CPlayerDatabase* pPlayer, CBuyOfferDatabase* pOffer)
{
    uint32_t adwWords[CBuyOfferDatabase::CONTRACT_WORDS];
    for (int i = 0; i < CBuyOfferDatabase::CONTRACT_WORDS; ++i)
        adwWords[i] = pOffer->GetContractWord(i);
    CPlayerDatabase::UnpackContract(adwWords, pPlayer->m_Contract);
    pPlayer->SetFlag(PLAYER_FLAG_CONTRACT_REQUEST, false);
    // Priced anew: his club's squad sums follow.
    pPlayer->UpdateRatingAndValue(true);
    pPlayer->m_pClub->UpdateSquadAverages();
    DebugLog(2, "[CMarketBook::TransferPlayer] %s signs a new contract", pPlayer->GetShortName());
    // Frees pOffer, which is found again through player and bidder. Nothing may read the offer
    // after this line.
    WithdrawBuyOffer(pPlayer->m_idPerson, pOffer->GetBiddingClubID(), false);
    return MARKET_DONE;
}

// Moves the second player of a deal from the buyer to the seller, without a fee. TransferPlayer
// calls it after the main move. It repeats the steps of a transfer in short form and reports
// false, with nothing changed, when he cannot go.
bool CMarketBook::TransferPlayerExchange(CPlayerDatabase* pPlayer, CClubDatabase* pOfferingClub,
                                         CClubDatabase* pReceiver)
{
    // The exchange was agreed when the bid was made, and the player may have moved since. He is
    // given away just if he still belongs to the club that offered him.
    if (!pPlayer || !pOfferingClub || !pReceiver || pPlayer->m_pClub != pOfferingClub) {
        DebugLog(0, "[CMarketBook::TransferPlayerExchange] The player to exchange does not belong to the club that "
                    "made the offer!");
        return false;
    }
    if (pReceiver == pOfferingClub)
        return false;
    if (pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN)
        TransferPlayerLoan(pPlayer, 0, false, 0);
    AnnouncePlayerMove(pPlayer, pReceiver, true);
    // The two calls together withdraw his bids and his loan offers, listed or not, because the
    // offers go before the listing is looked for.
    RemovePlayerFromLoanMarket(pPlayer, 0, OFFERS_REMOVE, DELIST_LOAN_OFFERS);
    RemovePlayerFromListMarket(pPlayer, 0, OFFERS_REMOVE, DELIST_ALL_OFFERS);
    pOfferingClub->RemovePlayer(pPlayer, true);
    CClubTransferDesk(*pOfferingClub).RemoveTransferTargetByPlayer(pPlayer->m_idPerson);
    if (CSaveGame* pHuman = m_World.GetSaveGameForClub(pOfferingClub))
        pHuman->OnPlayerLeft(pPlayer);
    pPlayer->SetSquadNumber(pReceiver->GetLowestFreeSquadNumber());
    pReceiver->AddPlayer(pPlayer, true);
    CClubTransferDesk(*pReceiver).RemoveTransferTargetByPlayer(pPlayer->m_idPerson);
    pPlayer->CarryCupTies();
    DeleteEventsEverywhere(m_World.GetCountries(), kEventWorkPermitReview, pPlayer->m_idPerson);
    pPlayer->DoWorkPermitTest();
    pPlayer->RemoveAllMatchInformation();
    // Has to come before the block is filled with zeros below, which would wipe out the
    // instalments still owed for him.
    CContractClauses(*pOfferingClub).PayOutstandingInstalments(*pPlayer);
    pPlayer->AddCareerEntry(pReceiver, true);
    // He comes in exchange: no terms of his own move.
    std::fill(std::begin(pPlayer->m_adwTransferBlock), std::end(pPlayer->m_adwTransferBlock), 0u);
    pPlayer->RefreshRatingAndValue();
    pPlayer->GenerateContract(pPlayer->m_Contract, pReceiver->m_pDivision, pReceiver, false);
    pPlayer->DrawContractClauses();
    pPlayer->SetAskingPrice(0);
    pPlayer->EndTransferState();
    pPlayer->SetFlag(PLAYER_FLAG_RELEASED, false);
    pReceiver->UpdateSquadAverages();
    pOfferingClub->UpdateSquadAverages();
    TRANSFERHISTORYVALUES record;
    record.dwValue0 = pPlayer->m_idPerson;
    // No fee is recorded: the player is himself part of the price of the other move.
    record.dwValue1 = 0;
    record.wValue0 = pOfferingClub->m_wClubId;
    record.wValue1 = pReceiver->m_wClubId;
    record.date = m_World.GetGameDate();
    record.byValue = kTransferKindExchange;
    RecordMove(pOfferingClub, pReceiver, record, &CDivisionDatabase::AddTransferRecord);
    DebugLog(2, "[CMarketBook::TransferPlayerExchange] %s goes from %s to %s in exchange", pPlayer->GetShortName(),
             pOfferingClub->GetName(), pReceiver->GetName());
    return true;
}

// Puts a contract to the player under a bid that already stands; it does not make one. The
// contract is packed into the offer's words, from which TransferPlayer or SignNewContract unpacks
// it when the deal is done.
int CMarketBook::MakeOfferToPlayer(ID_PLAYER idPlayer, ID_CLUB idClub, const PLAYERCONTRACT& contract)
{
    CBuyOfferDatabase* pOffer = GetBuyOffer(idPlayer, idClub);
    if (!pOffer) {
        DebugLog(0, "[CMarketBook::MakeOfferToPlayer] : Can't find the appropriate offer!");
        return MARKET_REFUSED;
    }
    // An earlier answer of the player was to an earlier contract, so its flag is cleared; his
    // refusal count is not touched. The proposed flag also tells BidderOwingAction that the bidder
    // has acted, so the daily step does not propose again.
    pOffer->SetFlags(static_cast<uint16_t>((pOffer->GetFlags() & ~(BUYOFFER_PLAYER_ANSWERED | BUYOFFER_PROPOSAL_KEPT)) |
                                           BUYOFFER_CONTRACT_PROPOSED));
    uint32_t adwWords[CBuyOfferDatabase::CONTRACT_WORDS];
    CPlayerDatabase::PackContract(contract, adwWords);
    for (int i = 0; i < CBuyOfferDatabase::CONTRACT_WORDS; ++i)
        pOffer->SetContractWord(i, adwWords[i]);
    // Booked under the player and once, 7 days ahead, so proposals from several clubs in that time
    // are weighed together. A human's proposal also gets an event under the offer's number for the
    // next day.
    CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(idPlayer);
    if (pPlayer)
        AddEventOnce(pPlayer->m_pCountry, MARKET_EVENT_PLAYER_WEIGHS, CDate(m_World.GetGameDate().GetValue(), 7),
                     idPlayer);
    CClubDatabase* pClub = m_World.GetClubFromID(idClub);
    CCountryDatabase* pClubCountry = pClub ? pClub->m_pCountry : nullptr;
    if (pClubCountry && IsClubHumanManaged(pClub))
        pClubCountry->AddEvent(MARKET_EVENT_PLAYER_ANSWERS_HUMAN, CDate(m_World.GetGameDate().GetValue(), 1),
                               pOffer->GetOfferID());
    // The better contract this event was waiting for has now been made, so the reminder goes.
    if (pClubCountry)
        if (CEventsDatabase* pEvent = pClubCountry->FindEvent(MARKET_EVENT_BETTER_CONTRACT_DUE, pOffer->GetOfferID())) {
            pClubCountry->RemoveEvent(pEvent);
            delete pEvent;
        }
    // A human who puts a contract in time has met the deadline his accepted
    // bid set him.
    if (pClubCountry && IsClubHumanManaged(pClub))
        DeleteEventsEverywhere(m_World.GetCountries(), MARKET_EVENT_CONTRACT_DUE, pOffer->GetOfferID());
    return MARKET_DONE;
}

// Starts a loan when bLoan is true and ends the running one when it is false; the club and the
// days count for a start alone. The player stays his own club's man in both cases: m_pClub does
// not change, and the borrower is kept in m_wLoanClubId.
int CMarketBook::TransferPlayerLoan(CPlayerDatabase* pPlayer, ID_CLUB idClub, bool bLoan, uint16_t wDays)
{
    if (!pPlayer)
        return MARKET_REFUSED;
    if (!pPlayer->m_pClub) {
        DebugLog(0, "[CMarketBook::TransferPlayerLoan] Attempting to transfer a player with no club when one is "
                    "expected!");
        return MARKET_REFUSED;
    }
    if (!bLoan) {
        if (pPlayer->m_byTransferState != PLAYER_TRANSFER_ON_LOAN)
            return MARKET_REFUSED;
        // Looked up before SetLoan clears the number. A borrower that is no longer found does not
        // stop the player from coming home.
        if (CClubDatabase* pBorrower = m_World.GetClubFromID(pPlayer->m_wLoanClubId)) {
            pBorrower->RemoveLoanIn(pPlayer);
            pBorrower->UpdateSquadAverages();
        }
        // The booked return is dropped when a loan ends early, so that it cannot end a later loan
        // of the same player.
        DeleteEventsEverywhere(m_World.GetCountries(), MARKET_EVENT_LOAN_RETURN, pPlayer->m_idPerson);
        pPlayer->SetLoan(0, 0);
        pPlayer->m_pClub->UpdateSquadAverages();
        return MARKET_DONE;
    }
    // A player on loan cannot be lent again, and a loan of 0 days is refused, as its return would
    // fall on the day it starts.
    CClubDatabase* pBorrower = m_World.GetClubFromID(idClub);
    if (!pBorrower || pBorrower == pPlayer->m_pClub || pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN ||
        wDays == 0)
        return MARKET_REFUSED;
    if (CClubTransferDesk(*pBorrower).MustRefuseLoanIn(pPlayer, m_World.GetSaveGameForClub(pPlayer->m_pClub)) ||
        CClubTransferDesk(*pPlayer->m_pClub).MustRefuseLoanOut(pPlayer, m_World.GetSaveGameForClub(pBorrower)))
        return MARKET_REFUSED;
    // Both calls come before SetLoan, because they know a listed player by his transfer state. The
    // first leaves the offers alone; the second withdraws bids and loan offers alike, even if he
    // was not on the loan market.
    RemovePlayerFromListMarket(pPlayer, 0, OFFERS_REMOVE, DELIST_NO_OFFERS);
    RemovePlayerFromLoanMarket(pPlayer, 0, OFFERS_REMOVE, DELIST_ALL_OFFERS);
    pPlayer->SetLoan(PLAYER_TRANSFER_ON_LOAN, idClub);
    pBorrower->AddLoanIn(pPlayer);
    pBorrower->CountSeasonLoan();
    // The return is booked under the player in his own country, wDays from today. ExtendLoan looks
    // for it in that same place.
    if (pPlayer->m_pCountry)
        pPlayer->m_pCountry->AddEvent(MARKET_EVENT_LOAN_RETURN, CDate(m_World.GetGameDate().GetValue(), wDays),
                                      pPlayer->m_idPerson);
    pBorrower->UpdateSquadAverages();
    pPlayer->m_pClub->UpdateSquadAverages();
    LOANHISTORYVALUES record;
    // Player, lender, borrower, days and the date in parts. The lender comes first, as in the
    // record of a transfer.
    record.dwValue = pPlayer->m_idPerson;
    record.awValues[0] = pPlayer->m_pClub->m_wClubId;
    record.awValues[1] = idClub;
    record.awValues[2] = wDays;
    record.awValues[3] = static_cast<uint16_t>(m_World.GetGameDate().GetYear());
    record.abyValues[0] = static_cast<uint8_t>(m_World.GetGameDate().GetDay());
    record.abyValues[1] = static_cast<uint8_t>(m_World.GetGameDate().GetMonth());
    RecordMove(pPlayer->m_pClub, pBorrower, record, &CDivisionDatabase::AddLoanRecord);
    DebugLog(2, "[CMarketBook::TransferPlayerLoan] %s goes on loan from %s to %s for %d days", pPlayer->GetShortName(),
             pPlayer->m_pClub->GetName(), pBorrower->GetName(), wDays);
    return MARKET_DONE;
}

// The length of a loan lives in its return event, so extending it means replacing that event.
// Without one, as for a player who is not on loan, the loan is left as it is.
void CMarketBook::ExtendLoan(CPlayerDatabase* pPlayer, int nDays)
{
    if (!pPlayer || !pPlayer->m_pCountry)
        return;
    LPXLISTNODE pNode = nullptr;
    CEventsDatabase* pEvent = pPlayer->m_pCountry->FindEvent(MARKET_EVENT_LOAN_RETURN, pPlayer->m_idPerson, &pNode);
    if (!pEvent) {
        DebugLog(0, "[CMarketBook::ExtendLoan] Could not find the return loan event to extend the loan!");
        return;
    }
    // Counted from the old return date and not from today: a return on 10 June extended by 30 days
    // becomes 10 July. The date is taken before the event is deleted.
    const CDate when(pEvent->GetDate().GetValue(), nDays);
    pPlayer->m_pCountry->RemoveEvent(pEvent);
    delete pEvent;
    pPlayer->m_pCountry->AddEvent(MARKET_EVENT_LOAN_RETURN, when, pPlayer->m_idPerson);
}

// ---- the daily steps ----

namespace {

// The computer club whose bid a human has answered for his player, yes or
// no, and which has yet to act on the answer; null for any other offer. A
// human answers such bids on his screens whenever he likes; a computer
// seller's answer is acted on as it is given.
CClubDatabase* BidderOwingAction(CDatabaseHandler& handler, const CBuyOfferDatabase* pOffer)
{
    // The mask asks for the club's answer and for neither of the two later stages. Once the bidder
    // has proposed a contract the offer no longer matches, so it is acted on once. The answer
    // itself may be yes or no; the caller tells them apart.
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
    // The answer value is 0 for a yes, so both the flag and a nonzero count are needed to know a
    // refusal from an offer not yet answered. Extensions are left out.
    if (!handler.HasHumans() || pOffer->GetKind() != LOANOFFER_KIND_LOAN ||
        !(pOffer->GetFlags() & LOANOFFER_ANSWERED) || pOffer->GetClubAnswer() == 0)
        return false;
    const CPlayerDatabase* pPlayer = handler.GetPlayerFromID(pOffer->GetPlayerID());
    return pPlayer && IsClubHumanManaged(pPlayer->m_pClub) &&
           !IsClubHumanManaged(handler.GetClubFromID(pOffer->GetClubID()));
}

}  // namespace

// The day's work on bids, in an order that matters: reports age, held moves are tried, bids age
// and advance, ended offers are collected, listings run down. Offers closed while the bids advance
// are thus collected in the same run. It also collects the ended loan offers.
void CMarketBook::DoTransferBuyEventsUpdate(const CDate& previous)
{
    // Several days may have passed since the last step. A date that went backwards counts as 0
    // days.
    const int d = std::max(0, m_World.GetGameDate().DaysBetween(previous));

    // Every day, not only on match days, so that reports age with the
    // calendar; before today's ended offers join them, which are 0 days old.
    for (int i = 0; i < HUMAN_SLOTS; ++i)
        if (m_World.GetHumanSlot(i)) {
            m_World.GetHumanSlot(i)->AgeTransferOfferReports(d);
            m_World.GetHumanSlot(i)->AgeLoanOfferReports(d);
        }

    // Moves held back by a shut window.
    RemoveListItems<PENDINGTRANSFER>(
        m_lstPendingTransfers,
        [this](const PENDINGTRANSFER* pPending) { return CDate(pPending->dwDate) <= m_World.GetGameDate(); },
        [this](PENDINGTRANSFER* pPending) {
            // The offer is taken out and the held record freed before the move is tried, because a
            // window that is shut again makes TransferPlayer hold the offer in a new record. A
            // nonzero result is a refusal, which leaves the offer to be freed here.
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
        // An offer made since the last step is charged with its own days alone.
        const int nWaited = DaysToAge(pOffer->GetMadeDate(), previous, m_World.GetGameDate(), d);
        // The sum is worked out as an int and capped, since the stored value has 16 bits and would
        // start again near 0 after 65535.
        pOffer->SetDaysWaited(static_cast<uint16_t>(std::min(65535, pOffer->GetDaysWaited() + nWaited)));
        // On day 43 a computer club's bid ends, whatever stage it has reached. A human's bid does
        // not end by age in this step. The branches exclude one another, so a bid takes at most
        // one of these steps in a run.
        if (pOffer->GetDaysWaited() > kBuyOfferLifeDays &&
            !IsClubHumanManaged(m_World.GetClubFromID(pOffer->GetBiddingClubID())))
            pOffer->SetCountdown(0);
        else if (CClubDatabase* pBidder = BidderOwingAction(m_World, pOffer)) {
            // A yes leads to the contract proposal, which takes the bid to the player; a refusal
            // closes it, and it is collected further down.
            if (pOffer->GetClubAnswer() == 0)
                CClubTransferDesk(*pBidder).ProposeBuyContract(pOffer);
            else
                pOffer->SetCountdown(0);
        } else if (pOffer->GetCountdown() != 0 && pOffer->IsAgreed() &&
                   (pOffer->GetFlags() & (BUYOFFER_BIDDER_CONFIRMED | BUYOFFER_SELLER_CONFIRMED)) ==
                       (BUYOFFER_BIDDER_CONFIRMED | BUYOFFER_SELLER_CONFIRMED)) {
            // This branch is reached on each run until the move is made, so the event is added
            // just once: the 7 days run from the first time both confirmations were seen.
            if (CClubDatabase* pBuyer = m_World.GetClubFromID(pOffer->GetBiddingClubID()))
                AddEventOnce(pBuyer->m_pCountry, MARKET_EVENT_COMPLETE_TRANSFER,
                             CDate(m_World.GetGameDate().GetValue(), 7), pOffer->GetOfferID());
        } else if (m_World.HasHumans() && pOffer->GetCountdown() == kOpen && !(pOffer->GetFlags() & BUYOFFER_SEEN)) {
            // A human has three weeks to answer a bid for his player before
            // it lapses with a word to him.
            pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | BUYOFFER_SEEN));
            // The seen flag is set for every new bid that gets here, but the deadline is booked
            // just for a human's player whose club has not answered. The flag keeps later runs
            // from booking it again.
            CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(pOffer->GetPlayerID());
            if (pPlayer && IsClubHumanManaged(pPlayer->m_pClub) && pPlayer->m_pCountry &&
                !(pOffer->GetFlags() & BUYOFFER_ANSWERED))
                pPlayer->m_pCountry->AddEvent(MARKET_EVENT_HUMAN_ANSWER_DUE,
                                              CDate(m_World.GetGameDate().GetValue(), kHumanAnswerDays),
                                              pOffer->GetOfferID());
        }
    }

    // Ended offers leave the list; a closed one is kept by whoever closed it.
    RemoveListItems<CBuyOfferDatabase>(
        m_lstBuyOffers,
        [this](CBuyOfferDatabase* pOffer) {
            // An offer is over when its countdown is 0 or it is marked finished; the finished mark
            // counts even while the countdown still runs.
            if (pOffer->GetCountdown() != 0 && !pOffer->IsFinished())
                return false;
            // Deleted here because the offer's number is about to lose its offer, and a completion
            // still booked would look for it in vain.
            DeleteEventsEverywhere(m_World.GetCountries(), MARKET_EVENT_COMPLETE_TRANSFER, pOffer->GetOfferID());
            return true;
        },
        [this](CBuyOfferDatabase* pOffer) {
            // The list drops the node itself, so just the count is left to adjust here.
            --m_nBuyOfferCount;
            if (pOffer->GetCountdown() == 0 && !pOffer->IsFinished())
                KeepEndedOfferOrFree(m_World.GetSaveGameForClub(m_World.GetClubFromID(pOffer->GetBiddingClubID())),
                                     pOffer, &CEndedOfferReports::TakeBuyOffer);
        });
    RemoveListItems<CLoanOfferDatabase>(
        m_lstLoanOffers,
        [](CLoanOfferDatabase* pOffer) { return LoanOfferFields::Open(pOffer) == 0 || pOffer->GetByte(1) != 0; },
        [this](CLoanOfferDatabase* pOffer) {
            // Loan offers that DoTransferLoanEventsUpdate closes stay in the list, closed, until
            // this pass next runs.
            --m_nLoanOfferCount;
            if (pOffer->GetByte(1) == 0)
                KeepEndedOfferOrFree(m_World.GetSaveGameForClub(m_World.GetClubFromID(pOffer->GetClubID())), pOffer,
                                     &CEndedOfferReports::TakeLoanOffer);
        });

    // Listings age and expire; a free transfer never does.
    RemoveListItems<CListMarketEntry>(
        m_lstListMarket,
        [this, d, &previous](CListMarketEntry* pEntry) {
            // A listing whose player no longer exists is dropped by the answer true, which leaves
            // its deletion to the last function.
            CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(pEntry->GetPlayerID());
            if (!pPlayer)
                return true;
            // When the days run out, RemovePlayerFromListMarket unlinks and deletes the entry
            // itself and withdraws his bids. The answer below is therefore false even for an
            // expired listing: true would have the same entry deleted a second time.
            if (AgeListing(pPlayer, pEntry, DaysToAge(pEntry->GetMadeDate(), previous, m_World.GetGameDate(), d),
                           pPlayer->m_byTransferState != PLAYER_TRANSFER_LEAVING) &&
                !RemovePlayerFromListMarket(pPlayer, 0, OFFERS_REMOVE, DELIST_BUY_OFFERS))
                DebugLog(0, "[CMarketBook::DoTransferBuyEventsUpdate] BUG - Could not remove a player found "
                            "on the list market from the list market!");
            return false;
        },
        [](CListMarketEntry* pEntry) { delete pEntry; });
}

// The loan side of the day: listings first, then the offers. Offers are just marked as closed here
// and are collected by DoTransferBuyEventsUpdate.
void CMarketBook::DoTransferLoanEventsUpdate(const CDate& previous)
{
    const int d = std::max(0, m_World.GetGameDate().DaysBetween(previous));
    RemoveListItems<CLoanMarketEntry>(
        m_lstLoanMarket,
        [this, d, &previous](CLoanMarketEntry* pEntry) {
            CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(pEntry->GetPlayerID());
            if (!pPlayer)
                return true;
            // Loan listings count down whatever the player's state; the value for no limit is the
            // one exception. As on the list market, an expired entry is deleted by the removal, so
            // the answer stays false.
            if (AgeListing(pPlayer, pEntry, DaysToAge(pEntry->GetMadeDate(), previous, m_World.GetGameDate(), d),
                           true) &&
                !RemovePlayerFromLoanMarket(pPlayer, 0, OFFERS_REMOVE, DELIST_LOAN_OFFERS))
                DebugLog(0, "[CMarketBook::DoTransferLoanEventsUpdate] BUG - Could not remove a player found "
                            "on the loan market from the loan market!");
            return false;
        },
        [](CLoanMarketEntry* pEntry) { delete pEntry; });
    // An offer takes one branch in a run. A new one is just marked as seen, so the rules on
    // refusals, confirmation and age wait until the next run. The flags are read once at the top,
    // and the mark set in the first branch does not affect the others.
    for (CLoanOfferDatabase* pOffer : m_lstLoanOffers.Items<CLoanOfferDatabase>()) {
        const uint16_t wFlags = LoanOfferFields::Flags(pOffer);
        // Two branches end an offer alike; the confirmed offer's branch
        // between them must be tried before the second.
        // NOLINTBEGIN(bugprone-branch-clone)
        if (!(wFlags & LOANOFFER_SEEN)) {
            // A human lender gets his deadline here, at the first sight of the offer.
            // MakeLoanOffer clears the flags of a renewed offer, which brings it back to this
            // branch.
            LoanOfferFields::SetFlags(pOffer, wFlags | LOANOFFER_SEEN);
            CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(pOffer->GetPlayerID());
            if (pPlayer && IsClubHumanManaged(pPlayer->m_pClub) && pPlayer->m_pCountry)
                pPlayer->m_pCountry->AddEvent(MARKET_EVENT_LOAN_ANSWER_DUE,
                                              CDate(m_World.GetGameDate().GetValue(), kHumanAnswerDays),
                                              pOffer->GetOfferID());
        } else if (((wFlags & LOANOFFER_ANSWERED) && pOffer->GetClubAnswer() == 3) ||
                   ((wFlags & LOANOFFER_PLAYER_ANSWERED) && pOffer->GetPlayerAnswer() == 3) ||
                   (LoanOfferFields::Open(pOffer) != 0 && IsLoanRefusedByHuman(m_World, pOffer))) {
            // Three refusals by either side end the talks; a human lender's
            // no ends them as a computer lender's does.
            LoanOfferFields::SetOpen(pOffer, 0);
        } else if (LoanOfferFields::Open(pOffer) != 0 && pOffer->IsAgreed() &&
                   (wFlags & (LOANOFFER_BIDDER_CONFIRMED | LOANOFFER_SELLER_CONFIRMED)) ==
                       (LOANOFFER_BIDDER_CONFIRMED | LOANOFFER_SELLER_CONFIRMED)) {
            // Both sides confirmed: he goes a week later.
            if (CClubDatabase* pBorrower = m_World.GetClubFromID(pOffer->GetClubID()))
                AddEventOnce(pBorrower->m_pCountry, MARKET_EVENT_MAKE_LOAN, CDate(m_World.GetGameDate().GetValue(), 7),
                             pOffer->GetOfferID());
        } else if (LoanOfferFields::Date(pOffer).GetValue() != 0 &&
                   m_World.GetGameDate().DaysBetween(LoanOfferFields::Date(pOffer)) > kBuyOfferLifeDays) {
            // An offer nobody took up ends.
            LoanOfferFields::SetOpen(pOffer, 0);
        }
        // NOLINTEND(bugprone-branch-clone)
    }
}

// ---- computer clubs' planning ----

void CMarketBook::DoClubsTransferPlanning(bool bWeek, bool bMonth)
{
    // The month's searches read the lists, which none of them changes, from
    // one digest; the week's bids and listings change them.
    std::optional<CMarketDigest> digest;
    // Made just when the month's work runs alone. If the week's work runs too, one club's bids
    // would make the digest out of date for the next club, so the searches then go without it.
    if (bMonth && !bWeek) {
        digest.emplace(m_World);
        // Points into a local object, so it holds just during this call.
        m_pMarketDigest = &*digest;
    }
    for (CCountryDatabase* pCountry : m_World.GetCountries().Items<CCountryDatabase>())
        for (CDivisionDatabase* pDivision : pCountry->GetDivisions().Items<CDivisionDatabase>())
            ForEachClubAhead(pDivision->m_lstClubsByID, [bWeek, bMonth](CClubDatabase* pClub) {
                if (IsClubHumanManaged(pClub))
                    return;
                // Targets are chosen before the week's planning of the same club, so that the
                // week's work can go by the new ones.
                if (bMonth)
                    CClubTransferDesk(*pClub).ChooseTransferTargets();
                if (bWeek)
                    CClubTransferDesk(*pClub).DoWeeklyTransferPlanning();
            });
    // Cleared while the digest still exists; it is destroyed on return, and a pointer left behind
    // would lead to freed memory.
    m_pMarketDigest = nullptr;
}
