#pragma once
// A club's side of the transfer markets: its answers to offers for its
// players, its asking terms, its transfer targets and, for a computer club,
// its own planning (targets, bids, loan offers, listings and renewals).
// It works on the club record it is given and keeps nothing of its own, so
// it is made where it is needed: CClubTransferDesk(club).MakeTargetBids().
#include <cstdint>

#include "common/Identifiers.h"
#include "world/clubs/CClubDatabase.h"

class CBuyOfferDatabase;
class CLoanOfferDatabase;
class CSaveGame;
class CPlayerDatabase;
class CCountryDatabase;
class CDivisionDatabase;

class CClubTransferDesk {
public:
    explicit CClubTransferDesk(CClubDatabase& club) : m_Club(club) {}
    // A desk for a club that is only read: the const questions alone can
    // be asked of it.
    static const CClubTransferDesk For(const CClubDatabase& club)
    {
        return CClubTransferDesk(const_cast<CClubDatabase&>(club));
    }

    // Answers to offers for the club's players:
    // the margin by which the offer beats the club's figure (accepted when
    // above 0), or 0 after a refusal.
    int NegotiateBuyTransfer(CBuyOfferDatabase* pOffer);
    // Whether a buy or loan offer still open (not ended, not lapsed) waits
    // for the answer of the club asked, with this club on either side: as
    // the bidder, or owning (for an extension, lending) the player.
    bool HasOpenTransferOffers() const;
    // A refused loan offer's reason is the letter a human borrower reads
    // (pwRefusalNews, when given; 0 for an acceptance).
    int NegotiateLoanTransfer(CLoanOfferDatabase* pOffer, uint16_t* pwRefusalNews = nullptr);
    bool NegotiateExtendLoanTransfer(CLoanOfferDatabase* pOffer);
    // 150 minus the mean of the reasons to keep him, with the strongest one.
    int GetBuyAcceptancePercent(const CPlayerDatabase* pPlayer, int* pnReason) const;
    // The fee, paid at once and with no further terms, for which the club
    // would sell the player: its counter to a bid on terms it refused.
    int64_t GetCounterFee(const CPlayerDatabase* pPlayer) const;
    int GetLoanAcceptancePercent(const CPlayerDatabase* pPlayer, int* pnReason) const;
    // The club's asking terms (the buy offer's 11 term words) for a player.
    void BuildAskingTerms(uint32_t* pdwTerms, const CPlayerDatabase* pPlayer) const;
    static int32_t GetTermsTotal(const uint32_t* pdwTerms);
    // What a set of terms is worth to the selling club: the sum of five
    // parts (instalments, further amount, two position parts and the first
    // pair), each written into pnParts when it is given. Many instalments
    // are worth less than one payment.
    int64_t EvaluateTransferTerms(const CPlayerDatabase* pPlayer, const uint32_t* pdwTerms, int64_t* pnParts) const;
    // One part of a term pair's worth against the division's payment figure
    // nPayment, weighted by nWeight per cent; never below 0.
    static int64_t ScaleTermFigure(int nPercent, int64_t nFirst, int64_t nSecond, int nWeight, int32_t nPayment);
    // Funds a club may spend: its bank balance, never below 0.
    int32_t GetTransferFunds() const;
    // What a computer club's board lets it bid with: its funds less a reserve
    // of some months of its players' wages, so that a fee does not leave it
    // short of the wages to come.
    int32_t GetComputerSpendingFunds() const;
    // Transfer targets (16-byte records, at most 10).
    CLUBTRANSFERTARGET* GetTransferTarget(int nIndex) const;
    bool HasTransferTarget(ID_PLAYER idPlayer) const;
    // Re-arm a target whose bid (or loan offer) has ended.
    void ClearTargetFlag(ID_PLAYER idPlayer);
    // More loans taken this season than a club may take.
    bool HasUsedSeasonLoans() const;
    // No room for one more player bought or signed: the squad limit, and for
    // a computer club the squad it keeps at most.
    bool HasFullSquad() const;
    void ClearTargetOfferMade(ID_PLAYER idPlayer);
    void AddTransferTarget(const CLUBTRANSFERTARGET& target);
    void RemoveTransferTarget(int nIndex);
    void RemoveTransferTargetByPlayer(ID_PLAYER idPlayer);
    void ClearTransferTargets();
    bool NoteTransferTarget(const CPlayerDatabase* pPlayer, int nReason, ID_CLUB idClub, bool bLoan);
    void CheckTransferTargets();
    // Monthly: the weakest area (representative role 0-15, 16 none) and a
    // search of the lists and one other club.
    void ChooseTransferTargets();
    int ChooseWeakestArea(int nMean, const int anRoleMeans[CLUB_POSITION_SLOTS]);
    void SearchTransferTargets();
    // One club drawn at random (from any country with the flag) and its
    // first suitable player noted.
    void SearchRandomClub(bool bAnyCountry);
    bool FindTargetInClub(const CClubDatabase* pOther, bool bAnyCountry, bool bLoan);
    bool IsSuitableTarget(int nArea, const CPlayerDatabase* pPlayer, bool bAnyCountry, int64_t nPrice) const;
    // What a search for targets reads of a player, to be kept side by side
    // for many searches (CMarketDigest).
    struct TargetFacts {
        const CClubDatabase* pClub = nullptr;
        const CCountryDatabase* pCountry = nullptr;
        const CDivisionDatabase* pDivision = nullptr;
        uint32_t dwFlags = 0;
        uint32_t dwYearlyWage = 0;
        uint8_t byRating = 0;
        uint8_t byRole = 0;
        uint8_t byTransferState = 0;
        static TargetFacts Of(const CPlayerDatabase& player);
    };
    bool IsSuitableTarget(int nArea, const TargetFacts& facts, bool bAnyCountry, int64_t nPrice) const;
    // The highest search mark (m_bySearchMinRating) his rating meets; -1 for
    // a retiring player, whom no search takes.
    static int HighestMarkMet(const TargetFacts& facts);
    // The area (0-7) of a role a search looks in; -1 outside the roles.
    static int GetRoleArea(int nRole);
    // Weekly: bids and loan offers for the targets, listings and renewals.
    void MakeTargetBids();
    void MakeTargetOffers();
    bool ConsiderListingPlayer(CPlayerDatabase* pPlayer);
    bool ConsiderLoanListing(CPlayerDatabase* pPlayer);
    void RenewExpiringContracts();
    void DoWeeklyTransferPlanning();
    // The market events that ask the club to answer the bids and the loan
    // offers for one of its players.
    void AnswerBuyOffers(CPlayerDatabase* pPlayer);
    void AnswerLoanOffers(CPlayerDatabase* pPlayer);
    void ProposeBuyContract(CBuyOfferDatabase* pOffer);
    // A market event: a club asks to keep one of this club's players on
    // loan for longer; the extension is granted.
    void AnswerLoanExtension(CLoanOfferDatabase* pOffer);
    // The squad and money rules that stop a move; each true means refuse,
    // with news to a human club on either side. pOther is the human record
    // of the other club, when it has one.
    bool MustRefusePurchase(const CPlayerDatabase* pPlayer, int64_t nFee, CSaveGame* pOther);
    bool MustRefuseSale(const CPlayerDatabase* pPlayer, int64_t nFee, CSaveGame* pOther, bool bTellContract);
    bool MustRefuseLoanIn(const CPlayerDatabase* pPlayer, CSaveGame* pOther);
    bool MustRefuseLoanOut(const CPlayerDatabase* pPlayer, CSaveGame* pOther);

private:
    CClubDatabase& m_Club;
};
