// The root's market work, done by the market book (CMarketBook).
#include "world/root/CDatabaseHandler.h"

#include "world/markets/CMarketBook.h"

// Forwards the root's market calls to m_Markets: each method passes its arguments on unchanged and
// in the same order, and hands back whatever result there is. Nothing is checked or altered on the
// way, so a null pointer or an unknown id reaches the book just as the caller gave it. The methods
// here do not call one another, so any order between them is left to the callers and the book.
CBuyOfferDatabase* CDatabaseHandler::GetBuyOffer(ID_PLAYER idPlayer, ID_CLUB idClub) const
{
    return m_Markets.GetBuyOffer(idPlayer, idClub);
}

// Const covers the root alone: the pointer returned is not const, so a caller holding a read-only
// root can still change the offer through it.
CLoanOfferDatabase* CDatabaseHandler::GetLoanOffer(ID_PLAYER idPlayer, ID_CLUB idClub) const
{
    return m_Markets.GetLoanOffer(idPlayer, idClub);
}

// pTerms travels as a bare pointer with no length; a buy offer has 11 term words, as
// CClubTransferDesk::BuildAskingTerms notes.
int CDatabaseHandler::MakeBuyOfferToClub(CPlayerDatabase* pPlayer, CClubDatabase* pClub, int32_t nTotal,
                                         const uint32_t* pTerms, uint32_t dwValue1, uint32_t dwValue2)
{
    return m_Markets.MakeBuyOfferToClub(pPlayer, pClub, nTotal, pTerms, dwValue1, dwValue2);
}

int CDatabaseHandler::MakeLoanOffer(CPlayerDatabase* pPlayer, uint8_t byKind, ID_CLUB idClub, uint16_t wDays,
                                    uint32_t dwWage)
{
    return m_Markets.MakeLoanOffer(pPlayer, byKind, idClub, wDays, dwWage);
}

int CDatabaseHandler::WithdrawBuyOffer(ID_PLAYER idPlayer, ID_CLUB idClub, bool bNotify)
{
    return m_Markets.WithdrawBuyOffer(idPlayer, idClub, bNotify);
}

int CDatabaseHandler::WithdrawLoanOffer(ID_PLAYER idPlayer, ID_CLUB idClub, bool bNotify)
{
    return m_Markets.WithdrawLoanOffer(idPlayer, idClub, bNotify);
}

// Unlike WithdrawBuyOffer, this gives no result, so a caller cannot tell from the call whether an
// offer was withdrawn.
void CDatabaseHandler::WithdrawPlayerBuyOffers(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, bool bKeep)
{
    m_Markets.WithdrawPlayerBuyOffers(pPlayer, idClub, nMode, bKeep);
}

void CDatabaseHandler::WithdrawPlayerLoanOffers(CPlayerDatabase* pPlayer, ID_CLUB idClub, int nMode, bool bKeep)
{
    m_Markets.WithdrawPlayerLoanOffers(pPlayer, idClub, nMode, bKeep);
}

void CDatabaseHandler::AnnouncePlayerMove(const CPlayerDatabase* pPlayer, const CClubDatabase* pNewClub, bool bExchange)
{
    m_Markets.AnnouncePlayerMove(pPlayer, pNewClub, bExchange);
}

void CDatabaseHandler::ExtendLoan(CPlayerDatabase* pPlayer, int nDays)
{
    m_Markets.ExtendLoan(pPlayer, nDays);
}

bool CDatabaseHandler::TransferPlayerExchange(CPlayerDatabase* pPlayer, CClubDatabase* pOfferingClub,
                                              CClubDatabase* pReceiver)
{
    return m_Markets.TransferPlayerExchange(pPlayer, pOfferingClub, pReceiver);
}

int CDatabaseHandler::MakeOfferToPlayer(ID_PLAYER idPlayer, ID_CLUB idClub, const PLAYERCONTRACT& contract)
{
    return m_Markets.MakeOfferToPlayer(idPlayer, idClub, contract);
}

void CDatabaseHandler::DoTransferBuyEventsUpdate(const CDate& previous)
{
    m_Markets.DoTransferBuyEventsUpdate(previous);
}

void CDatabaseHandler::DoTransferLoanEventsUpdate(const CDate& previous)
{
    m_Markets.DoTransferLoanEventsUpdate(previous);
}

// The pointer is passed on as it is, with no copy of the offer made here.
void CDatabaseHandler::AddPendingTransfer(uint32_t dwDate, CBuyOfferDatabase* pOffer)
{
    m_Markets.AddPendingTransfer(dwDate, pOffer);
}
