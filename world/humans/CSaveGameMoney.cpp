// The human's money questions: short forwarders to his books and prices in
// world/money.
#include "world/humans/CSaveGame.h"
#include "world/money/CHumanBooks.h"
#include "world/money/CTicketPrices.h"

// Passes the human's money questions on to a helper object built around this record, CHumanBooks
// for the books and CTicketPrices for the stadium prices, and does no arithmetic or checking of
// its own. Const methods reach the helper through Of(*this), while non-const ones construct it
// straight from *this, so a new forwarder has to take the form that fits its constness. Arguments,
// results and output pointers pass through unchanged.
const char* CSaveGame::GetHistoryFileName() const
{
    return CHumanBooks::Of(*this).GetHistoryFileName();
}

const char* CSaveGame::GetFinanceHistoryFileName() const
{
    return CHumanBooks::Of(*this).GetFinanceHistoryFileName();
}

const char* CSaveGame::GetProjectedFinanceFileName() const
{
    return CHumanBooks::Of(*this).GetProjectedFinanceFileName();
}

void CSaveGame::AddFinanceTransaction(int nCategory, int32_t nIncome, int32_t nExpense, uint32_t dwParameter,
                                      uint16_t wValue)
{
    CHumanBooks(*this).AddFinanceTransaction(nCategory, nIncome, nExpense, dwParameter, wValue);
}

void CSaveGame::AddBalanceRecord(const BALANCERECORD& record)
{
    CHumanBooks(*this).AddBalanceRecord(record);
}

void CSaveGame::ClearFinanceMonth()
{
    CHumanBooks(*this).ClearFinanceMonth();
}

void CSaveGame::CloseFinanceMonth()
{
    CHumanBooks(*this).CloseFinanceMonth();
}

uint8_t CSaveGame::CountFinanceMonths() const
{
    return CHumanBooks::Of(*this).CountFinanceMonths();
}

void CSaveGame::NewSeason()
{
    CHumanBooks(*this).NewSeason();
}

void CSaveGame::DoBankUpdate()
{
    CHumanBooks(*this).DoBankUpdate();
}

// Both results come back through the references, which are handed on without being set to zero
// here.
void CSaveGame::ComputeProjectedFinance(int nCategory, int nMonth, int nYear, int64_t& nIncome, int64_t& nExpense) const
{
    CHumanBooks::Of(*this).ComputeProjectedFinance(nCategory, nMonth, nYear, nIncome, nExpense);
}

// Needs no helper object, since the answer depends on nKind and not on this human's record.
int CSaveGame::GetTicketType(int nKind)
{
    return CTicketPrices::GetTicketType(nKind);
}

int CSaveGame::GetStandardTicketPrices(int nStand, int nField) const
{
    return CTicketPrices::Of(*this).GetStandardTicketPrices(nStand, nField);
}

// Field comes before stand here, the reverse of GetStandardTicketPrices. Both are plain ints, so a
// swapped call still compiles.
void CSaveGame::SetStandTicketPrice(int nField, int nStand, int nSection, uint16_t wPrice, float fFactor)
{
    CTicketPrices(*this).SetStandTicketPrice(nField, nStand, nSection, wPrice, fFactor);
}

void CSaveGame::SetStandPrices(float fFactor)
{
    CTicketPrices(*this).SetStandPrices(fFactor);
}

void CSaveGame::ApplyTicketPolicy()
{
    CTicketPrices(*this).ApplyTicketPolicy();
}

void CSaveGame::KeepTicketPriceRatio()
{
    CTicketPrices(*this).KeepTicketPriceRatio();
}

void CSaveGame::SetStandardTicketPrices()
{
    CTicketPrices(*this).SetStandardTicketPrices();
}

int32_t CSaveGame::GetProjectedTicketIncome(int nKind) const
{
    return CTicketPrices::Of(*this).GetProjectedTicketIncome(nKind);
}

void CSaveGame::UpdateAttendanceTrend(int32_t nValue)
{
    CTicketPrices(*this).UpdateAttendanceTrend(nValue);
}

// Takes the changeable helper even when bProjection is true, so a const record cannot ask for a
// projection.
int32_t CSaveGame::ComputeSeasonTicketIncome(bool bProjection)
{
    return CTicketPrices(*this).ComputeSeasonTicketIncome(bProjection);
}

int CSaveGame::GetMatchAttendance(CClubDatabase* pOpponent, int nKind, int32_t* pnReceipts, STANDATTENDANCE* pStands)
{
    return CTicketPrices(*this).GetMatchAttendance(pOpponent, nKind, pnReceipts, pStands);
}
