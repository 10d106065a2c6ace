// The talks that follow offers: the country events of the markets, and the
// events and answers of the human managers' own negotiations.
#include "world/markets/CMarketNegotiations.h"

#include "common/DebugLog.h"
#include "world/root/CDatabaseHandler.h"
#include "world/markets/CBuyOfferDatabase.h"
#include "world/root/CEventsDatabase.h"
#include "world/markets/CLoanOfferDatabase.h"
#include "world/markets/CMarketBook.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/PersonOwners.h"
#include "world/news/CNewspaperManager.h"
#include "world/markets/CClubTransferDesk.h"

namespace {

// The refusals, by the club or by the player, after which talks end.
constexpr uint8_t kRefusalsThatEndTalks = 3;
// A player's letters, by the strongest of the reasons an offer does not
// attract him (his club's manager, its standing, the players of his
// position there, his playing time, and the three clauses he would expect).
constexpr NEWSTYPE kNewsContractRefusedFor[7] = {
    NEWS_CONTRACT_REFUSED_AMBITION,   NEWS_CONTRACT_REFUSED_AMBITION,   NEWS_CONTRACT_REFUSED_COMPETITION,
    NEWS_CONTRACT_REFUSED_FIRST_TEAM, NEWS_CONTRACT_REFUSED_INJURY_PAY, NEWS_CONTRACT_REFUSED_RELEASE_CLAUSE,
    NEWS_CONTRACT_REFUSED_VALUE_COVER};
constexpr int kHumanAnswerDays = CMarketBook::kHumanAnswerDays;

}  // namespace

// ---- country events of the markets ----

void CMarketNegotiations::WeighBuyOffers(CPlayerDatabase* pPlayer)
{
    CBuyOfferDatabase* pBest = nullptr;
    int32_t nBestWorth = -1;
    for (LPXLISTNODE pNode : m_Book.GetPlayerBuyOffers(pPlayer->m_idPerson)) {
        auto* pOffer = static_cast<CBuyOfferDatabase*>(pNode->pData);
        if (pOffer->GetCountdown() == 0 || !(pOffer->GetFlags() & BUYOFFER_CONTRACT_PROPOSED))
            continue;
        CClubDatabase* pClub = m_World.GetClubFromID(pOffer->GetBiddingClubID());
        uint32_t adwWords[CBuyOfferDatabase::CONTRACT_WORDS];
        for (int i = 0; i < CBuyOfferDatabase::CONTRACT_WORDS; ++i)
            adwWords[i] = pOffer->GetContractWord(i);
        PLAYERCONTRACT contract;
        CPlayerDatabase::UnpackContract(adwWords, contract);
        const int32_t nWorth = pPlayer->GetContractWorth(contract, pClub);
        // Refused: the bidder cannot pay what it offers, or its squad is full.
        if (!pClub || CClubTransferDesk(*pClub).GetTransferFunds() < nWorth / 4 ||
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
    CClubDatabase* pBuyer = m_World.GetClubFromID(pBest->GetBiddingClubID());
    // A human's player under contract is sold only once the human confirms
    // the sale, and a human buys only once he confirms the purchase; a
    // computer club confirms as it agrees. Three weeks of a human's silence
    // end the bid. A new contract with his own club is no sale.
    const bool bHumanSeller = IsClubHumanManaged(pPlayer->m_pClub) && pBuyer != pPlayer->m_pClub &&
                              pPlayer->m_byTransferState != PLAYER_TRANSFER_LEAVING;
    const bool bHumanBuyer = IsClubHumanManaged(pBuyer) && pBuyer != pPlayer->m_pClub;
    if (bHumanSeller || bHumanBuyer) {
        const CDate deadline(m_World.GetGameDate().GetValue(), kHumanAnswerDays);
        pBest->SetFlags(static_cast<uint16_t>(pBest->GetFlags() | (bHumanSeller ? 0 : BUYOFFER_SELLER_CONFIRMED) |
                                              (bHumanBuyer ? 0 : BUYOFFER_BIDDER_CONFIRMED)));
        if (bHumanSeller)
            CMarketBook::AddEventOnce(pPlayer->m_pCountry, MARKET_EVENT_SALE_CONFIRM_DUE, deadline,
                                      pBest->GetOfferID());
        if (bHumanBuyer) {
            CMarketBook::AddEventOnce(pBuyer->m_pCountry, MARKET_EVENT_PURCHASE_CONFIRM_DUE, deadline,
                                      pBest->GetOfferID());
            if (CNewsItem* pItem = pBuyer->AddNewsItem(NEWS_TERMS_AGREED)) {
                pItem->SetSlot(NEWS_SLOT_PERSON, pPlayer->m_idPerson);
                if (pPlayer->m_pClub)
                    pItem->SetSlot(NEWS_SLOT_CLUB_B, pPlayer->m_pClub->m_wClubId);
            }
        }
        return;
    }
    if (pBuyer && pBuyer->m_pCountry)
        CMarketBook::AddEventOnce(pBuyer->m_pCountry, MARKET_EVENT_COMPLETE_TRANSFER,
                                  CDate(m_World.GetGameDate().GetValue(), 1), pBest->GetOfferID());
}

int CMarketNegotiations::ConfirmBuyOffer(CBuyOfferDatabase* pOffer, bool bAsBidder)
{
    if (!pOffer || !m_Book.BuyOfferList().Find(pOffer) || !pOffer->IsAgreed())
        return MARKET_REFUSED;
    const uint16_t wConfirmed = BUYOFFER_BIDDER_CONFIRMED | BUYOFFER_SELLER_CONFIRMED;
    pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() |
                                           (bAsBidder ? BUYOFFER_BIDDER_CONFIRMED : BUYOFFER_SELLER_CONFIRMED)));
    if (!bAsBidder)
        // The other bids for him are turned down.
        for (LPXLISTNODE pNode : m_Book.GetPlayerBuyOffers(pOffer->GetPlayerID())) {
            auto* pOther = static_cast<CBuyOfferDatabase*>(pNode->pData);
            if (pOther == pOffer)
                continue;
            pOther->SetFlags(pOther->GetFlags() | BUYOFFER_ANSWERED);
            pOther->SetCountdown(0);
            pOther->SetClubAnswer(static_cast<uint8_t>(pOther->GetClubAnswer() + 1));
        }
    if ((pOffer->GetFlags() & wConfirmed) != wConfirmed)
        return MARKET_DONE;
    // Confirmed by both: a move shown as completed is made, not left a week
    // with the player still listed and playing at his old club.
    const uint32_t dwID = pOffer->GetOfferID();
    const int nResult = m_Book.TransferPlayer(pOffer);
    CMarketBook::DeleteEventsEverywhere(m_World.GetCountries(), MARKET_EVENT_COMPLETE_TRANSFER, dwID);
    if (nResult != MARKET_DONE && m_Book.BuyOfferList().Find(pOffer))
        pOffer->SetCountdown(0);
    return nResult;
}

bool CMarketNegotiations::RunMarketEvent(CEventsDatabase* pEvent)
{
    if (!pEvent)
        return false;
    const uint32_t dwID = pEvent->GetDataID();
    switch (pEvent->GetType()) {
    case MARKET_EVENT_ANSWER_BIDS:
    case MARKET_EVENT_ANSWER_LOANS:
        // A human answers the offers for his own players on his screens: the
        // computer's answer would sell or lend them without him. A released
        // player of his is not his to sell.
        if (CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(dwID); pPlayer && pPlayer->m_pClub) {
            if (IsClubHumanManaged(pPlayer->m_pClub)) {
                if (pEvent->GetType() == MARKET_EVENT_ANSWER_BIDS)
                    AnswerBidsForReleasedPlayer(pPlayer);
            } else if (pEvent->GetType() == MARKET_EVENT_ANSWER_BIDS) {
                CClubTransferDesk(*pPlayer->m_pClub).AnswerBuyOffers(pPlayer);
            } else {
                CClubTransferDesk(*pPlayer->m_pClub).AnswerLoanOffers(pPlayer);
            }
        }
        return true;
    case MARKET_EVENT_PLAYER_WEIGHS:
        if (CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(dwID))
            WeighBuyOffers(pPlayer);
        return true;
    case MARKET_EVENT_COMPLETE_TRANSFER:
        if (CBuyOfferDatabase* pOffer = m_Book.FindBuyOfferByID(dwID)) {
            if (m_Book.TransferPlayer(pOffer) != 0 && m_Book.BuyOfferList().Find(pOffer))
                pOffer->SetCountdown(0);
        }
        return true;
    case MARKET_EVENT_LOAN_PLAYER_ANSWER: {
        // The player goes to the first club whose loan offer his club accepted.
        CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(dwID);
        if (!pPlayer)
            return true;
        CLoanOfferDatabase* pOffer = m_Book.LoanOfferList().FindOfPlayer(dwID, [](const CLoanOfferDatabase* p) {
            return LoanOfferFields::Open(p) != 0 && (LoanOfferFields::Flags(p) & LOANOFFER_ACCEPTED);
        });
        if (pOffer && pOffer->GetKind() == LOANOFFER_KIND_LOAN && IsClubHumanManaged(pPlayer->m_pClub)) {
            // A human's player agrees and goes only once the human confirms
            // the loan; a computer borrower confirms as he agrees. Three
            // weeks of the human's silence end the offer.
            uint16_t wFlags = LoanOfferFields::Flags(pOffer) | LOANOFFER_PLAYER_ANSWERED;
            if (!IsClubHumanManaged(m_World.GetClubFromID(pOffer->GetClubID())))
                wFlags = static_cast<uint16_t>(wFlags | LOANOFFER_BIDDER_CONFIRMED);
            LoanOfferFields::SetFlags(pOffer, wFlags);
            pOffer->SetPlayerAnswer(0);
            CMarketBook::AddEventOnce(pPlayer->m_pCountry, MARKET_EVENT_LOAN_CONFIRM_DUE,
                                      CDate(m_World.GetGameDate().GetValue(), kHumanAnswerDays), pOffer->GetOfferID());
        } else if (pOffer) {
            const ID_CLUB idClub = pOffer->GetClubID();
            const uint16_t wDays = LoanOfferFields::Days(pOffer);
            LoanOfferFields::SetOpen(pOffer, 0);
            m_Book.TransferPlayerLoan(pPlayer, idClub, true, wDays);
        }
        return true;
    }
    case MARKET_EVENT_ANSWER_EXTENSION:
        if (CLoanOfferDatabase* pOffer = m_Book.FindLoanOfferByID(dwID)) {
            CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(pOffer->GetPlayerID());
            if (pPlayer && pPlayer->m_pClub)
                CClubTransferDesk(*pPlayer->m_pClub).AnswerLoanExtension(pOffer);
        }
        return true;
    case MARKET_EVENT_EXTEND_LOAN:
        if (CLoanOfferDatabase* pOffer = m_Book.FindLoanOfferByID(dwID)) {
            if (CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(pOffer->GetPlayerID());
                pPlayer && pPlayer->m_byTransferState == PLAYER_TRANSFER_ON_LOAN)
                m_Book.ExtendLoan(pPlayer, LoanOfferFields::Days(pOffer));
            LoanOfferFields::SetOpen(pOffer, 0);
        }
        return true;
    case MARKET_EVENT_RAISE_BID_DUE:
    case MARKET_EVENT_BETTER_CONTRACT_DUE:
        // A bid the club refused, or a contract the player refused, left
        // as it was for three weeks: that answer is the last word, and
        // the bid ends.
        if (CBuyOfferDatabase* pOffer = m_Book.FindBuyOfferByID(dwID)) {
            const uint16_t wLastWord = pEvent->GetType() == MARKET_EVENT_RAISE_BID_DUE ? BUYOFFER_CLUB_RENEGOTIATED
                                                                                       : BUYOFFER_PLAYER_RENEGOTIATED;
            pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | wLastWord));
            pOffer->SetByte(1, 0);
            m_Book.EndBid(pOffer);
        } else {
            DebugLog(1,
                     pEvent->GetType() == MARKET_EVENT_RAISE_BID_DUE
                         ? "[CCountryDatabase::ProcessRemoveNonRenegotiatedClubBuyOfferEvent] Could not find the offer!"
                         : "[CCountryDatabase::ProcessRemoveNonRenegotiatedPlayerBuyOfferEvent] Could not find the "
                           "offer!");
        }
        return true;
    case MARKET_EVENT_BETTER_LOAN_DUE:
        if (CLoanOfferDatabase* pOffer = m_Book.FindLoanOfferByID(dwID)) {
            // A refused request left as it was for three weeks: the club's
            // refusal is the last word, and the request ends. One bettered
            // since waits for its own answer.
            const uint16_t wFlags = LoanOfferFields::Flags(pOffer);
            if ((wFlags & LOANOFFER_ANSWERED) && pOffer->GetClubAnswer() != 0) {
                LoanOfferFields::SetFlags(pOffer, wFlags | LOANOFFER_RENEGOTIATED);
                LoanOfferFields::SetOpen(pOffer, 0);
            }
        } else {
            DebugLog(1, "[CCountryDatabase::ProcessRemoveNonRenegotiatedLoanOffer] Could not find the offer!");
        }
        return true;
    case MARKET_EVENT_MAKE_LOAN:
        if (CLoanOfferDatabase* pOffer = m_Book.FindLoanOfferByID(dwID)) {
            // The loan withdraws the player's offers, this one with them.
            const ID_CLUB idClub = pOffer->GetClubID();
            const uint16_t wDays = LoanOfferFields::Days(pOffer);
            LoanOfferFields::SetOpen(pOffer, 0);
            if (CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(pOffer->GetPlayerID()))
                m_Book.TransferPlayerLoan(pPlayer, idClub, true, wDays);
        }
        return true;
    case MARKET_EVENT_LOAN_RETURN:
        if (CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(dwID))
            m_Book.TransferPlayerLoan(pPlayer, 0, false, 0);
        return true;
    case MARKET_EVENT_HUMAN_BID_ANSWER:
    case MARKET_EVENT_HUMAN_LISTING:
    case MARKET_EVENT_PLAYER_ANSWERS_HUMAN:
    case MARKET_EVENT_HUMAN_ANSWER_DUE:
    case MARKET_EVENT_SALE_CONFIRM_DUE:
    case MARKET_EVENT_PURCHASE_CONFIRM_DUE:
    case MARKET_EVENT_CONTRACT_DUE:
    case MARKET_EVENT_HUMAN_LOAN_ANSWER:
    case MARKET_EVENT_HUMAN_LOAN_LISTING:
    case MARKET_EVENT_LOAN_ANSWER_DUE:
    case MARKET_EVENT_LOAN_CONFIRM_DUE:
    case MARKET_EVENT_BORROWER_CONFIRM_DUE:
        RunHumanNegotiationEvent(pEvent->GetType(), dwID);
        return true;
    default:
        return false;
    }
}

// ---- the events that follow a human manager's offers and listings ----

void CMarketNegotiations::AnswerBidsForReleasedPlayer(CPlayerDatabase* pPlayer)
{
    if (!pPlayer || !pPlayer->m_pClub || pPlayer->m_byTransferState != PLAYER_TRANSFER_LEAVING)
        return;
    // He leaves for nothing, whatever was bid while he was under contract;
    // the screens show what will be paid.
    for (LPXLISTNODE pNode : m_Book.GetPlayerBuyOffers(pPlayer->m_idPerson)) {
        auto* pOffer = static_cast<CBuyOfferDatabase*>(pNode->pData);
        if (pOffer->GetFlags() & BUYOFFER_ANSWERED)
            continue;
        pOffer->SetValue100(0);
        for (int i = 0; i < CBuyOfferDatabase::TERMS; ++i)
            pOffer->SetTerm(i, 0);
    }
    // His club agrees to every bid as any club agrees to let a released
    // player go; the bidders put their contracts to him and he chooses.
    CClubTransferDesk(*pPlayer->m_pClub).AnswerBuyOffers(pPlayer);
}

void CMarketNegotiations::RunHumanNegotiationEvent(uint8_t byType, uint32_t dwID)
{
    const auto newsTo = [&](CClubDatabase* pClub, NEWSTYPE eCode, ID_PLAYER idPlayer) {
        if (CNewsItem* pItem = pClub ? pClub->AddNewsItem(eCode) : nullptr)
            pItem->SetSlot(NEWS_SLOT_PERSON, idPlayer);
    };
    switch (byType) {
    case MARKET_EVENT_HUMAN_BID_ANSWER: {
        // The human's own bid is answered by the player's club; an answer
        // that ends the bid takes it off the lists with a notice.
        CBuyOfferDatabase* pOffer = m_Book.FindBuyOfferByID(dwID);
        CPlayerDatabase* pPlayer = pOffer ? m_World.GetPlayerFromID(pOffer->GetPlayerID()) : nullptr;
        if (!pPlayer || !pPlayer->m_pClub || IsClubHumanManaged(pPlayer->m_pClub))
            return;
        const ID_CLUB idBidder = pOffer->GetBiddingClubID();
        CClubTransferDesk(*pPlayer->m_pClub).AnswerBuyOffers(pPlayer);
        if (pOffer->GetCountdown() == 0)
            m_Book.WithdrawBuyOffer(pPlayer->m_idPerson, idBidder, true);
        return;
    }
    case MARKET_EVENT_HUMAN_LOAN_ANSWER: {
        // The human's own loan request is answered by the player's club; he
        // hears the answer by letter, and a request the third refusal ends
        // is kept among his ended offers.
        CLoanOfferDatabase* pOffer = m_Book.FindLoanOfferByID(dwID);
        CPlayerDatabase* pPlayer = pOffer ? m_World.GetPlayerFromID(pOffer->GetPlayerID()) : nullptr;
        if (pPlayer && pPlayer->m_pClub && !IsClubHumanManaged(pPlayer->m_pClub))
            CClubTransferDesk(*pPlayer->m_pClub).AnswerLoanOffers(pPlayer);
        return;
    }
    case MARKET_EVENT_HUMAN_LISTING:
    case MARKET_EVENT_HUMAN_LOAN_LISTING: {
        // A human's listed player: the answers he gave on his screens are
        // carried out. Accepted fee offers go on to the player's contract
        // talks, refused ones end; unanswered ones wait for him.
        CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(dwID);
        if (!pPlayer || !IsClubHumanManaged(pPlayer->m_pClub))
            return;
        if (byType == MARKET_EVENT_HUMAN_LISTING) {
            // Bids still standing when his contract ran out are no longer the
            // human's to answer.
            AnswerBidsForReleasedPlayer(pPlayer);
            for (LPXLISTNODE pNode : m_Book.GetPlayerBuyOffers(dwID)) {
                auto* pOffer = static_cast<CBuyOfferDatabase*>(pNode->pData);
                if (!(pOffer->GetFlags() & BUYOFFER_ANSWERED) || pOffer->GetCountdown() == 0 ||
                    (pOffer->GetFlags() & BUYOFFER_CONTRACT_PROPOSED))
                    continue;
                // A human bidder was told his answer when it was given and
                // has his own deadlines to act on it.
                CClubDatabase* pBidder = m_World.GetClubFromID(pOffer->GetBiddingClubID());
                if (!pBidder || (pOffer->GetClubAnswer() != 0 && !IsClubHumanManaged(pBidder)))
                    pOffer->SetCountdown(0);
                else if (!IsClubHumanManaged(pBidder))
                    CClubTransferDesk(*pBidder).ProposeBuyContract(pOffer);
            }
            return;
        }
        bool bAccepted = false;
        for (LPXLISTNODE pNode : m_Book.GetPlayerLoanOffers(dwID)) {
            auto* pOffer = static_cast<CLoanOfferDatabase*>(pNode->pData);
            if (!(LoanOfferFields::Flags(pOffer) & LOANOFFER_ANSWERED) || LoanOfferFields::Open(pOffer) == 0)
                continue;
            if (LoanOfferFields::Flags(pOffer) & LOANOFFER_ACCEPTED)
                bAccepted = true;
            else
                LoanOfferFields::SetOpen(pOffer, 0);
        }
        if (bAccepted)
            CMarketBook::AddEventOnce(pPlayer->m_pCountry, MARKET_EVENT_LOAN_PLAYER_ANSWER,
                                      CDate(m_World.GetGameDate().GetValue(), 1), dwID);
        return;
    }
    case MARKET_EVENT_PLAYER_ANSWERS_HUMAN: {
        // The player answers the contract a human's club proposed to him.
        CBuyOfferDatabase* pOffer = m_Book.FindBuyOfferByID(dwID);
        CPlayerDatabase* pPlayer = pOffer ? m_World.GetPlayerFromID(pOffer->GetPlayerID()) : nullptr;
        CClubDatabase* pBidder = pOffer ? m_World.GetClubFromID(pOffer->GetBiddingClubID()) : nullptr;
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
            m_Book.EndBid(pOffer);
            newsTo(pBidder, NEWS_CONTRACT_REFUSED_LAST_TIME, pPlayer->m_idPerson);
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
            m_Book.WithdrawBuyOffer(pPlayer->m_idPerson, pBidder->GetID(), false);
            return;
        }
        // He may put a better contract to him within three weeks.
        pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() & ~BUYOFFER_CONTRACT_PROPOSED));
        CMarketBook::AddEventOnce(pBidder->m_pCountry, MARKET_EVENT_BETTER_CONTRACT_DUE,
                                  CDate(m_World.GetGameDate().GetValue(), kHumanAnswerDays), pOffer->GetOfferID());
        return;
    }
    case MARKET_EVENT_HUMAN_ANSWER_DUE:
    case MARKET_EVENT_SALE_CONFIRM_DUE: {
        // A human left an answer unmade too long: the bid lapses.
        CBuyOfferDatabase* pOffer = m_Book.FindBuyOfferByID(dwID);
        if (!pOffer || (pOffer->GetFlags() &
                        (byType == MARKET_EVENT_HUMAN_ANSWER_DUE ? BUYOFFER_ANSWERED : BUYOFFER_SELLER_CONFIRMED)))
            return;
        const ID_PLAYER idPlayer = pOffer->GetPlayerID();
        if (CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(idPlayer))
            newsTo(pPlayer->m_pClub, NEWS_BUY_OFFER_LAPSED, idPlayer);
        m_Book.WithdrawBuyOffer(idPlayer, pOffer->GetBiddingClubID(), false);
        return;
    }
    case MARKET_EVENT_PURCHASE_CONFIRM_DUE:
    case MARKET_EVENT_CONTRACT_DUE: {
        // A human let the time run out to confirm a purchase the player
        // agreed to (12), or to put a contract to the player whose club
        // accepted his bid (13): the bid ends and he is told.
        CBuyOfferDatabase* pOffer = m_Book.FindBuyOfferByID(dwID);
        if (!pOffer ||
            (pOffer->GetFlags() &
             (byType == MARKET_EVENT_PURCHASE_CONFIRM_DUE ? BUYOFFER_BIDDER_CONFIRMED : BUYOFFER_CONTRACT_PROPOSED)))
            return;
        pOffer->SetByte(1, 0);
        if (byType == MARKET_EVENT_PURCHASE_CONFIRM_DUE) {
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
        if (CClubDatabase* pBidder = m_World.GetClubFromID(pOffer->GetBiddingClubID()))
            if (CNewsItem* pItem =
                    pBidder->AddNewsItem(byType == MARKET_EVENT_PURCHASE_CONFIRM_DUE ? NEWS_BID_LAPSED_UNCONFIRMED
                                                                                     : NEWS_BID_LAPSED_NO_TERMS)) {
                pItem->SetSlot(NEWS_SLOT_PERSON, pOffer->GetPlayerID());
                if (pOffer->GetSecondParty())
                    pItem->SetSlot(NEWS_SLOT_CLUB_B, pOffer->GetSecondParty());
            }
        m_Book.EndBid(pOffer);
        return;
    }
    case MARKET_EVENT_LOAN_ANSWER_DUE:
    case MARKET_EVENT_LOAN_CONFIRM_DUE: {
        CLoanOfferDatabase* pOffer = m_Book.FindLoanOfferByID(dwID);
        if (!pOffer || (LoanOfferFields::Flags(pOffer) &
                        (byType == MARKET_EVENT_LOAN_ANSWER_DUE ? LOANOFFER_ANSWERED : LOANOFFER_SELLER_CONFIRMED)))
            return;
        newsTo(m_World.GetClubFromID(pOffer->GetClubID()), NEWS_LOAN_OFFER_LAPSED, pOffer->GetPlayerID());
        m_Book.WithdrawLoanOffer(pOffer->GetPlayerID(), pOffer->GetClubID(), false);
        return;
    }
    case MARKET_EVENT_BORROWER_CONFIRM_DUE: {
        CLoanOfferDatabase* pOffer = m_Book.FindLoanOfferByID(dwID);
        if (!pOffer || (LoanOfferFields::Flags(pOffer) & LOANOFFER_BIDDER_CONFIRMED))
            return;
        LoanOfferFields::SetFlags(pOffer, LoanOfferFields::Flags(pOffer) | LOANOFFER_RENEGOTIATED);
        pOffer->SetHalf(2, static_cast<uint16_t>(pOffer->GetHalf(2) + 1));
        newsTo(m_World.GetClubFromID(pOffer->GetClubID()), NEWS_LOAN_OFFER_LAPSED, pOffer->GetPlayerID());
        return;
    }
    default:
        return;
    }
}

void CMarketNegotiations::AnswerBidForHumansPlayer(CBuyOfferDatabase* pOffer, bool bAccept)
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
    const CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(pOffer->GetPlayerID());
    TellBidderOfAnswer(pOffer, pPlayer ? pPlayer->m_pClub : nullptr);
}

void CMarketNegotiations::TellBidderOfAnswer(CBuyOfferDatabase* pOffer, CClubDatabase* pSeller)
{
    CClubDatabase* pBidder = pOffer ? m_World.GetClubFromID(pOffer->GetBiddingClubID()) : nullptr;
    if (!pBidder || !IsClubHumanManaged(pBidder))
        return;
    const uint32_t dwOfferID = pOffer->GetOfferID();
    const CDate deadline(m_World.GetGameDate().GetValue(), kHumanAnswerDays);
    const auto letter = [&](NEWSTYPE eCode) {
        CNewsItem* pItem = pBidder->AddNewsItem(eCode);
        if (pItem) {
            pItem->SetSlot(NEWS_SLOT_PERSON, pOffer->GetPlayerID());
            if (pSeller)
                pItem->SetSlot(NEWS_SLOT_CLUB_B, pSeller->GetID());
            if (pOffer->IsFeeOnly())
                pItem->SetSlot(NEWS_SLOT_SUBTYPE, pOffer->GetValue100());
        }
    };
    if (pOffer->GetClubAnswer() == 0) {
        CMarketBook::DeleteEventsEverywhere(m_World.GetCountries(), MARKET_EVENT_RAISE_BID_DUE, dwOfferID);
        letter(pOffer->IsFeeOnly() ? NEWS_FEE_BID_ACCEPTED : NEWS_BID_ACCEPTED);
        // A contract put with a free player's bid is there already.
        if (pSeller && !(pOffer->GetFlags() & BUYOFFER_CONTRACT_PROPOSED))
            CMarketBook::AddEventOnce(pSeller->m_pCountry, MARKET_EVENT_CONTRACT_DUE, deadline, dwOfferID);
        return;
    }
    CMarketBook::DeleteEventsEverywhere(m_World.GetCountries(), MARKET_EVENT_CONTRACT_DUE, dwOfferID);
    if (pOffer->GetClubAnswer() >= kRefusalsThatEndTalks) {
        pOffer->SetFlags(static_cast<uint16_t>(pOffer->GetFlags() | BUYOFFER_CLUB_RENEGOTIATED));
        pOffer->SetByte(1, 0);
        m_Book.EndBid(pOffer);
        letter(NEWS_BID_REFUSED_LAST_TIME);
        return;
    }
    // A computer club that refuses a bid on terms names the fee it would
    // take, when it would sell him at all; a human seller speaks for himself.
    const CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(pOffer->GetPlayerID());
    const int64_t nCounter =
        pSeller && !IsClubHumanManaged(pSeller) && pPlayer && pPlayer->m_pClub == pSeller && !pOffer->IsFeeOnly()
            ? CClubTransferDesk(*pSeller).GetCounterFee(pPlayer)
            : 0;
    if (nCounter > 0) {
        if (CNewsItem* pItem = pBidder->AddNewsItem(NEWS_BID_COUNTERED)) {
            pItem->SetSlot(NEWS_SLOT_PERSON, pOffer->GetPlayerID());
            pItem->SetSlot(NEWS_SLOT_CLUB_B, pSeller->GetID());
            pItem->SetSlot(NEWS_SLOT_SUBTYPE, static_cast<uint32_t>(nCounter));
        }
    } else {
        letter(pOffer->IsFeeOnly() ? NEWS_FEE_BID_REFUSED : NEWS_BID_REFUSED);
    }
    CMarketBook::AddEventOnce(pBidder->m_pCountry, MARKET_EVENT_RAISE_BID_DUE, deadline, dwOfferID);
}

void CMarketNegotiations::AnswerLoanRequestForHumansPlayer(CLoanOfferDatabase* pOffer, bool bAccept)
{
    if (!pOffer)
        return;
    // A no counts as one more refusal of these talks; a yes clears them.
    const uint16_t wFlags = LoanOfferFields::Flags(pOffer);
    const bool bRefusedAlready = (wFlags & LOANOFFER_ANSWERED) && pOffer->GetClubAnswer() != 0;
    LoanOfferFields::SetFlags(pOffer, static_cast<uint16_t>((wFlags & ~LOANOFFER_ACCEPTED) | LOANOFFER_SEEN |
                                                            LOANOFFER_ANSWERED | (bAccept ? LOANOFFER_ACCEPTED : 0)));
    if (bAccept)
        pOffer->SetClubAnswer(0);
    else if (!bRefusedAlready)
        pOffer->SetClubAnswer(static_cast<uint8_t>(pOffer->GetClubAnswer() + 1));
    CPlayerDatabase* pPlayer = m_World.GetPlayerFromID(pOffer->GetPlayerID());
    // A week later the player answers; the loan is made once confirmed.
    if (bAccept && pPlayer)
        CMarketBook::AddEventOnce(pPlayer->m_pCountry, MARKET_EVENT_LOAN_PLAYER_ANSWER,
                                  CDate(m_World.GetGameDate().GetValue(), 7), pPlayer->m_idPerson);
    TellBorrowerOfAnswer(pOffer, pPlayer ? pPlayer->m_pClub : nullptr, 0);
}

void CMarketNegotiations::TellBorrowerOfAnswer(CLoanOfferDatabase* pOffer, CClubDatabase* pLender,
                                               uint16_t wRefusalNews)
{
    CClubDatabase* pBorrower = pOffer ? m_World.GetClubFromID(pOffer->GetClubID()) : nullptr;
    if (!pBorrower || !IsClubHumanManaged(pBorrower) || pOffer->GetKind() != LOANOFFER_KIND_LOAN)
        return;
    const uint32_t dwOfferID = pOffer->GetOfferID();
    const auto letter = [&](NEWSTYPE eCode) {
        if (CNewsItem* pItem = pBorrower->AddNewsItem(eCode)) {
            pItem->SetSlot(NEWS_SLOT_PERSON, pOffer->GetPlayerID());
            if (pLender)
                pItem->SetSlot(NEWS_SLOT_CLUB_B, pLender->GetID());
        }
    };
    if (pOffer->GetClubAnswer() == 0) {
        CMarketBook::DeleteEventsEverywhere(m_World.GetCountries(), MARKET_EVENT_BETTER_LOAN_DUE, dwOfferID);
        letter(NEWS_LOAN_LENT);
        return;
    }
    if (pOffer->GetClubAnswer() >= kRefusalsThatEndTalks) {
        CMarketBook::DeleteEventsEverywhere(m_World.GetCountries(), MARKET_EVENT_BETTER_LOAN_DUE, dwOfferID);
        LoanOfferFields::SetFlags(pOffer, LoanOfferFields::Flags(pOffer) | LOANOFFER_RENEGOTIATED);
        LoanOfferFields::SetOpen(pOffer, 0);
        letter(NEWS_BID_REFUSED_LAST_TIME);
        return;
    }
    letter(wRefusalNews ? static_cast<NEWSTYPE>(wRefusalNews) : NEWS_LOAN_REFUSED);
    CMarketBook::AddEventOnce(pBorrower->m_pCountry, MARKET_EVENT_BETTER_LOAN_DUE,
                              CDate(m_World.GetGameDate().GetValue(), kHumanAnswerDays), dwOfferID);
}
