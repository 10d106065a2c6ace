#pragma once
// The talks that follow the market book's offers: the country events of the
// markets as each comes due, and the answers human managers give on their
// screens, with the letters that tell a human bidder or borrower of them.
#include <cstdint>

class CDatabaseHandler;
class CMarketBook;
class CBuyOfferDatabase;
class CLoanOfferDatabase;
class CClubDatabase;
class CPlayerDatabase;
class CEventsDatabase;

class CMarketNegotiations {
public:
    CMarketNegotiations(CDatabaseHandler& world, CMarketBook& book) : m_World(world), m_Book(book) {}
    CMarketNegotiations(const CMarketNegotiations&) = delete;
    CMarketNegotiations& operator=(const CMarketNegotiations&) = delete;

    // A country event of the markets (MARKET_EVENT_...); false for another type.
    bool RunMarketEvent(CEventsDatabase* pEvent);
    // The market events that follow a human manager's offers and listings.
    void RunHumanNegotiationEvent(uint8_t byType, uint32_t dwID);
    // A human's answer, on his screens, to a bid for his own player: the
    // answer is kept on the offer and a human bidder hears it at once.
    void AnswerBidForHumansPlayer(CBuyOfferDatabase* pOffer, bool bAccept);
    // A human's word on a move the player agreed to, as the bidder or as the
    // seller. Once both clubs have given theirs the player moves at once
    // (the offer is then gone): MARKET_DONE. MARKET_REFUSED when the offer
    // is not an agreed one or the move cannot be made.
    int ConfirmBuyOffer(CBuyOfferDatabase* pOffer, bool bAsBidder);
    // The selling club (computer or human) has just answered a human's bid:
    // accepted, he has three weeks to put a contract to the player; refused,
    // three weeks to raise it, unless that was the third refusal, which ends
    // the bid. Each answer is a letter to him.
    void TellBidderOfAnswer(CBuyOfferDatabase* pOffer, CClubDatabase* pSeller);
    // The loan counterparts: a human's answer on his screens to a loan
    // request for his player, and the lending club's answer told to a human
    // borrower. Lent, the player joins within a week; refused, the borrower
    // has three weeks to better the request, unless that was the third
    // refusal, which ends it. wRefusalNews is the refusal's letter (0: the
    // plain one).
    void AnswerLoanRequestForHumansPlayer(CLoanOfferDatabase* pOffer, bool bAccept);
    void TellBorrowerOfAnswer(CLoanOfferDatabase* pOffer, CClubDatabase* pLender, uint16_t wRefusalNews);
    // A human's player whose contract has run out (or whom he released) is
    // free to go: the bids for him are agreed at no fee and go to the player,
    // as at any club. Nothing for another player.
    void AnswerBidsForReleasedPlayer(CPlayerDatabase* pPlayer);

private:
    // The player weighs the contracts proposed to him and takes the best one
    // he does not refuse: its move is completed the next day.
    void WeighBuyOffers(CPlayerDatabase* pPlayer);

    CDatabaseHandler& m_World;
    CMarketBook& m_Book;
};
