#pragma once
// The markets of the world: the transfer list, the loan list, the open buy
// and loan offers and the moves held back by a shut window, with the work
// done on them day by day. The root owns one book; the book owns what its
// lists hold. The country events that follow offers, and the answers humans
// give on their screens, are the book's negotiations (CMarketNegotiations).
#include <cstdint>
#include <vector>

#include "common/CXList.h"
#include "common/Identifiers.h"
#include "world/markets/CMarketNegotiations.h"
#include "world/markets/CPlayerOfferList.h"
#include "world/root/CPlayerMarkets.h"

class CDatabaseHandler;
class CDate;
class CBuyOfferDatabase;
class CLoanOfferDatabase;
class CListMarketEntry;
class CLoanMarketEntry;
class CMarketDigest;
class CPlayerDatabase;
class CClubDatabase;
class CCountryDatabase;
struct PLAYERCONTRACT;

// A completed deal that waits for its date.
struct PENDINGTRANSFER {
    uint32_t dwDate = 0;
    CBuyOfferDatabase* pOffer = nullptr;
};

// The answers of the market's requests: done, or refused (and logged where
// the refusal is a fault).
enum : int {
    MARKET_DONE = 0,
    MARKET_REFUSED = 2,
};

// How a player's offers end when they are withdrawn: where they stand (kept
// for their owners to read), or taken off the lists.
enum : int {
    OFFERS_END = 1,
    OFFERS_REMOVE = 2,
};

// What delisting a player takes with it.
enum : int {
    DELIST_NO_OFFERS = 0,
    DELIST_ALL_OFFERS = 3,
    DELIST_BUY_OFFERS = 4,
    DELIST_LOAN_OFFERS = 5,
};

// The country events of the markets, by the step they take; the data
// identifier is the player's or the offer's as each says.
enum : uint8_t {
    MARKET_EVENT_HUMAN_BID_ANSWER = 3,       // offer: a human's bid, answered by the player's club
    MARKET_EVENT_HUMAN_LISTING = 4,          // player: a human's listed player, his answers carried out
    MARKET_EVENT_ANSWER_BIDS = 5,            // player: his club answers the bids for him
    MARKET_EVENT_RAISE_BID_DUE = 6,          // offer: a refused bid not raised in time ends
    MARKET_EVENT_PLAYER_ANSWERS_HUMAN = 7,   // offer: the player answers a human's contract
    MARKET_EVENT_PLAYER_WEIGHS = 8,          // player: he weighs the contracts put to him
    MARKET_EVENT_BETTER_CONTRACT_DUE = 9,    // offer: a refused contract not bettered in time ends
    MARKET_EVENT_HUMAN_ANSWER_DUE = 10,      // offer: a human seller's answer to a bid
    MARKET_EVENT_SALE_CONFIRM_DUE = 11,      // offer: a human seller's word on a sale
    MARKET_EVENT_PURCHASE_CONFIRM_DUE = 12,  // offer: a human buyer's word on a purchase
    MARKET_EVENT_CONTRACT_DUE = 13,          // offer: a human bidder's contract for the player
    MARKET_EVENT_COMPLETE_TRANSFER = 14,     // offer: the move is made
    MARKET_EVENT_HUMAN_LOAN_ANSWER = 15,     // offer: a human's loan request, answered by the club
    MARKET_EVENT_HUMAN_LOAN_LISTING = 16,    // player: a human's loan-listed player, his answers carried out
    MARKET_EVENT_ANSWER_LOANS = 17,          // player: his club answers the loan offers for him
    MARKET_EVENT_LOAN_PLAYER_ANSWER = 18,    // player: he goes to the first club his club lets him go to
    MARKET_EVENT_ANSWER_EXTENSION = 19,      // offer: his club answers a loan extension
    MARKET_EVENT_EXTEND_LOAN = 20,           // offer: the loan is extended
    MARKET_EVENT_BETTER_LOAN_DUE = 21,       // offer: a refused loan request not bettered in time ends
    MARKET_EVENT_LOAN_ANSWER_DUE = 22,       // offer: a human lender's answer
    MARKET_EVENT_LOAN_CONFIRM_DUE = 23,      // offer: a human lender's word on the loan
    MARKET_EVENT_BORROWER_CONFIRM_DUE = 24,  // offer: a human borrower's word on the loan
    MARKET_EVENT_MAKE_LOAN = 25,             // offer: the loan is made
    MARKET_EVENT_LOAN_RETURN = 26,           // player: he comes back from his loan
};

class CMarketBook final : public CPlayerMarkets {
public:
    // How long a human has to answer a bid or loan request for his player,
    // to confirm a move the player agreed to, or to better a refused offer.
    static constexpr int kHumanAnswerDays = 21;

    explicit CMarketBook(CDatabaseHandler& world) : m_World(world), m_Negotiations(world, *this) {}
    CMarketBook(const CMarketBook&) = delete;
    CMarketBook& operator=(const CMarketBook&) = delete;

    // ---- the lists ----
    const CXList& GetBuyOffers() const { return m_lstBuyOffers.List(); }
    const CXList& GetLoanOffers() const { return m_lstLoanOffers.List(); }
    // One player's offers, in list order.
    const std::vector<LPXLISTNODE>& GetPlayerBuyOffers(ID_PLAYER idPlayer) const
    {
        return m_lstBuyOffers.OfPlayer(idPlayer);
    }
    const std::vector<LPXLISTNODE>& GetPlayerLoanOffers(ID_PLAYER idPlayer) const
    {
        return m_lstLoanOffers.OfPlayer(idPlayer);
    }
    const CXList& GetListMarket() const { return m_lstListMarket.List(); }
    // The lists' digest while the computer clubs choose their targets
    // together (DoClubsTransferPlanning); null otherwise.
    const CMarketDigest* GetMarketDigest() const { return m_pMarketDigest; }
    const CXList& GetLoanMarket() const { return m_lstLoanMarket.List(); }
    const CXList& GetPendingTransfers() const { return m_lstPendingTransfers; }
    const CPlayerOfferList<CBuyOfferDatabase>& BuyOfferList() const { return m_lstBuyOffers; }
    const CPlayerOfferList<CLoanOfferDatabase>& LoanOfferList() const { return m_lstLoanOffers; }
    // The book takes ownership of what is added (a world file's entries).
    void AddBuyOffer(CBuyOfferDatabase* pOffer);
    void AddLoanOffer(CLoanOfferDatabase* pOffer);
    void AddListMarketEntry(CListMarketEntry* pEntry);
    void AddLoanMarketEntry(CLoanMarketEntry* pEntry);
    // A move held back to the date (the end of the window).
    void AddPendingTransfer(uint32_t dwDate, CBuyOfferDatabase* pOffer)
    {
        m_lstPendingTransfers.AddTail(new PENDINGTRANSFER{dwDate, pOffer});
    }
    // Frees every entry, offer and held-back move.
    void Clear();

    // The events that follow offers, and the humans' answers.
    CMarketNegotiations& Negotiations() { return m_Negotiations; }

    // ---- listings ----
    // Listing: MARKET_REFUSED when the player is already on a market (state
    // not 0). Days 65535 means no limit; a free transfer (state 4) never expires.
    int AddPlayerToListMarket(CPlayerDatabase* pPlayer, uint32_t dwAskingPrice, uint8_t byState,
                              uint16_t wDays) override;
    int AddPlayerToLoanMarket(CPlayerDatabase* pPlayer, uint16_t wDays) override;
    // nKind (DELIST_...) says which of his offers go with the listing, nMode
    // (OFFERS_...) how; true when the player left the market.
    bool RemovePlayerFromListMarket(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, int nKind) override;
    bool RemovePlayerFromLoanMarket(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, int nKind) override;
    CListMarketEntry* FindListMarketEntry(ID_PLAYER idPlayer) const;
    CLoanMarketEntry* FindLoanMarketEntry(ID_PLAYER idPlayer) const;
    // Takes a retired or released player off both markets, his offers and
    // the moves held back for him.
    void RemoveRetiredFromMarkets(CPlayerDatabase* pPlayer);
    // A player marked retiring leaves the game: off the markets, back from a
    // loan, out of his club and into the retired file. False when he is not
    // marked or cannot be written (he then stays where he was).
    bool RetirePlayer(CPlayerDatabase* pPlayer) override;
    // A club lets a player go into its country's free players (off the
    // markets, without number, listing or contract; the club's papers tell
    // of it); a free player released again is marked to leave the game.
    // False when nothing changed.
    bool ReleasePlayer(CPlayerDatabase* pPlayer) override;

    // ---- offers ----
    // Offers still open for a player, counted from the lists.
    int CountOpenBuyOffers(ID_PLAYER idPlayer) const;
    int CountOpenLoanOffers(ID_PLAYER idPlayer) const;
    // Whether a buy or loan offer for one of the club's players (an
    // extension: for one it has lent) still waits for the club's answer.
    bool HasOfferAwaitingAnswer(const CClubDatabase* pClub);
    CBuyOfferDatabase* GetBuyOffer(ID_PLAYER idPlayer, ID_CLUB idClub) const;
    bool HasBuyOffer(ID_PLAYER idPlayer, ID_CLUB idClub) const override;
    CLoanOfferDatabase* GetLoanOffer(ID_PLAYER idPlayer, ID_CLUB idClub) const;
    CBuyOfferDatabase* FindBuyOfferByID(uint32_t dwOfferID) const;
    CLoanOfferDatabase* FindLoanOfferByID(uint32_t dwOfferID) const;
    bool IsPendingTransfer(ID_PLAYER idPlayer) const;
    // A fee bid: MARKET_DONE made, MARKET_REFUSED refused (no player, a
    // pending move, too many open offers, not enough funds or a closed
    // window). A computer club's second bid is refused; a human's replaces
    // his standing one, keeping the refusals counted against it. dwValue1
    // names the bidder's player offered in part exchange (0 none). A fee
    // with no terms at all is a fee-only bid. For the club's own player it
    // is a new-contract offer: no fee, agreed with the club at once, refused
    // only when one is open or he is about to move.
    int MakeBuyOfferToClub(CPlayerDatabase* pPlayer, CClubDatabase* pClub, int32_t nTotal, const uint32_t* pTerms,
                           uint32_t dwValue1, uint32_t dwValue2);
    int MakeLoanOffer(CPlayerDatabase* pPlayer, uint8_t byKind, ID_CLUB idClub, uint16_t wDays, uint32_t dwWage);
    int WithdrawBuyOffer(ID_PLAYER idPlayer, ID_CLUB idClub, bool bNotify);
    int WithdrawLoanOffer(ID_PLAYER idPlayer, ID_CLUB idClub, bool bNotify);
    // OFFERS_END ends the offers where they stand, OFFERS_REMOVE removes
    // them; the kept club's offer is closed rather than freed.
    void WithdrawPlayerBuyOffers(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, bool bKeep);
    void WithdrawPlayerLoanOffers(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, bool bKeep);
    // The club puts the proposed contract to the player it bids for; he
    // answers within a week. MARKET_REFUSED when the club has no offer for him.
    int MakeOfferToPlayer(ID_PLAYER idPlayer, ID_CLUB idClub, const PLAYERCONTRACT& contract);
    // A human's bid whose time has run out ends: the day's step hands it to
    // his ended offers, where he reads why.
    void EndBid(CBuyOfferDatabase* pOffer);

    // ---- completed moves ----
    // Completes an accepted fee offer: the player, his new contract and the
    // fee move; the offer is freed. MARKET_REFUSED (logged) when it cannot be.
    int TransferPlayer(CBuyOfferDatabase* pOffer) override;
    // Before a player joins pNewClub: its human hears who has come and from
    // where (a released player writes himself), and the human of the club he
    // leaves hears where he has gone. An exchange player has letters of his
    // own kind, and no released case.
    void AnnouncePlayerMove(const CPlayerDatabase* pPlayer, const CClubDatabase* pNewClub, bool bExchange);
    // An accepted offer of his own club: he signs the contract it proposed
    // (TransferPlayer calls it for such an offer). The offer is freed.
    int SignNewContract(CPlayerDatabase* pPlayer, CBuyOfferDatabase* pOffer);
    // With bLoan the player goes on loan to the club for wDays; without it a
    // loaned player comes back to his club.
    int TransferPlayerLoan(CPlayerDatabase* pPlayer, ID_CLUB idClub, bool bLoan, uint16_t wDays) override;
    void ExtendLoan(CPlayerDatabase* pPlayer, int nDays);
    // A player given in part exchange goes from the club that made the offer
    // (his club) to the club that receives him, for no fee. False when he is
    // not that club's.
    bool TransferPlayerExchange(CPlayerDatabase* pPlayer, CClubDatabase* pOfferingClub, CClubDatabase* pReceiver);

    // ---- the daily steps ----
    void DoTransferBuyEventsUpdate(const CDate& previous);
    void DoTransferLoanEventsUpdate(const CDate& previous);
    // Weekly and monthly transfer work of every computer-run club.
    void DoClubsTransferPlanning(bool bWeek, bool bMonth);

    // Every event of the type for the identifier goes, in every country,
    // except the one running now.
    static void DeleteEventsEverywhere(const CXList& countries, uint8_t byType, uint32_t dwDataID);
    // The event is added unless the country has it already.
    static void AddEventOnce(CCountryDatabase* pCountry, uint8_t byType, const CDate& date, uint32_t dwDataID);

private:
    // MakeBuyOfferToClub's offer of a new contract to the club's own player.
    int OfferNewContract(CPlayerDatabase* pPlayer, CClubDatabase* pClub);
    // What delisting a player takes with it (DELIST_...).
    void WithdrawOffersOfDelisting(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, int nKind);

    CDatabaseHandler& m_World;
    CPlayerOfferList<CListMarketEntry> m_lstListMarket;
    const CMarketDigest* m_pMarketDigest = nullptr;
    CPlayerOfferList<CLoanMarketEntry> m_lstLoanMarket;
    CPlayerOfferList<CBuyOfferDatabase> m_lstBuyOffers;
    CPlayerOfferList<CLoanOfferDatabase> m_lstLoanOffers;
    CXList m_lstPendingTransfers;  // PENDINGTRANSFER
    int32_t m_nBuyOfferCount = 0;
    int32_t m_nLoanOfferCount = 0;
    CMarketNegotiations m_Negotiations;
};
