#pragma once
// What the lower topics ask of the transfer and loan markets: a player put
// on or taken off a market, a move completed, a player let go, a free player
// leaving the game. Declared here, below every topic, and answered by the market book
// of world/markets (CMarketBook), so that a player's injury or a club's
// squad asks without reaching up to the markets.
#include "common/Identifiers.h"

#include <cstdint>

class CPlayerDatabase;
class CBuyOfferDatabase;

class CPlayerMarkets {
public:
    CPlayerMarkets(const CPlayerMarkets&) = delete;
    CPlayerMarkets& operator=(const CPlayerMarkets&) = delete;

    // Listing: MARKET_REFUSED when the player is already on a market (state
    // not 0). Days 65535 means no limit; a free transfer (state 4) never expires.
    virtual int AddPlayerToListMarket(CPlayerDatabase* pPlayer, uint32_t dwAskingPrice, uint8_t byState,
                                      uint16_t wDays) = 0;
    virtual int AddPlayerToLoanMarket(CPlayerDatabase* pPlayer, uint16_t wDays) = 0;
    // nKind (DELIST_...) says which of his offers go with the listing, nMode
    // (OFFERS_...) how; true when the player left the market.
    virtual bool RemovePlayerFromListMarket(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, int nKind) = 0;
    virtual bool RemovePlayerFromLoanMarket(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, int nKind) = 0;
    // A player marked retiring leaves the game; false when he is not marked
    // or cannot be written.
    virtual bool RetirePlayer(CPlayerDatabase* pPlayer) = 0;
    // A club lets the player go into its country's free players; a free
    // player released again is marked to leave the game. False when nothing
    // changed.
    virtual bool ReleasePlayer(CPlayerDatabase* pPlayer) = 0;
    // Whether a buy offer stands for the player: the club's, or with club 0
    // any club's (a club's new terms for its own player among them).
    virtual bool HasBuyOffer(ID_PLAYER idPlayer, ID_CLUB idClub) const = 0;
    // Completes an accepted fee offer; MARKET_REFUSED when it cannot be.
    virtual int TransferPlayer(CBuyOfferDatabase* pOffer) = 0;
    // With bLoan the player goes on loan to the club for wDays; without it a
    // loaned player comes back to his club.
    virtual int TransferPlayerLoan(CPlayerDatabase* pPlayer, ID_CLUB idClub, bool bLoan, uint16_t wDays) = 0;

protected:
    CPlayerMarkets() = default;
    ~CPlayerMarkets() = default;
};
