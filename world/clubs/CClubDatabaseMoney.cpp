// The club's money questions: short forwarders to its books in world/money,
// and whether two clubs lie near each other.
#include "world/clubs/CClubDatabase.h"
#include "world/money/CClubBooks.h"
#include "world/money/CMatchdaySales.h"
#include "world/money/CWageBudget.h"

#include <cstdlib>

namespace {

// A latitude or longitude whose third byte is this has no position.
constexpr uint8_t kNoPosition = 4;

// Folds the first two bytes into one count of minutes, so 51 and 30 give 3090. The third byte is
// left out; IsNearClub compares it on its own.
int Minutes(const uint8_t* p)
{
    return p[0] * 60 + p[1];
}

}  // namespace

// Asked of the class itself, not of a CClubBooks object, so the answer is found without handing
// over this club.
int CClubDatabase::FindFinanceCategory(int nCategory)
{
    return CClubBooks::FindFinanceCategory(nCategory);
}

void CClubDatabase::AddFinanceTransaction(int nCategory, int32_t nIncome, int32_t nExpense, uint32_t dwItem,
                                          uint32_t dwExtra)
{
    // The CClubBooks object is a temporary that ends with this statement, so a forwarder must not
    // keep a pointer or reference into it.
    CClubBooks(*this).AddFinanceTransaction(nCategory, nIncome, nExpense, dwItem, dwExtra);
}

double CClubDatabase::GetOverdraftInterestRate() const
{
    // Const methods reach the books through Of, while those that may change the club construct
    // CClubBooks from it. A new forwarder to the books should keep to the same split.
    return CClubBooks::Of(*this).GetOverdraftInterestRate();
}

double CClubDatabase::GetExcessOverdraftInterestRate() const
{
    return CClubBooks::Of(*this).GetExcessOverdraftInterestRate();
}

int32_t CClubDatabase::GetAvailableLoan(double* pdRate, int32_t* pnTerm) const
{
    return CClubBooks::Of(*this).GetAvailableLoan(pdRate, pnTerm);
}

int32_t CClubDatabase::GetAvailableOverdraft(double* pdRate, double* pdExcessRate) const
{
    return CClubBooks::Of(*this).GetAvailableOverdraft(pdRate, pdExcessRate);
}

void CClubDatabase::DoFuturePaymentsToOtherClubs()
{
    CClubBooks(*this).DoFuturePaymentsToOtherClubs();
}

void CClubDatabase::AddScoutPlayerQuery(ID_STAFF idScout, int32_t nCost)
{
    CClubBooks(*this).AddScoutPlayerQuery(idScout, nCost);
}

void CClubDatabase::AddPendingPayment(CPlayerDatabase* pPlayer, int32_t nAmount, uint8_t byKind)
{
    CClubBooks(*this).AddPendingPayment(pPlayer, nAmount, byKind);
}

void CClubDatabase::DoFinance()
{
    CClubBooks(*this).DoFinance();
}

int CClubDatabase::GetStandardTicketPrices(int nTicketType) const
{
    return CClubBooks::Of(*this).GetStandardTicketPrices(nTicketType);
}

int CClubDatabase::GetAttendanceCapacity() const
{
    return CClubBooks::Of(*this).GetAttendanceCapacity();
}

// Not const, unlike the price and capacity questions above, so it cannot be asked through a
// pointer to a const club.
int CClubDatabase::GetMatchAttendance(CClubDatabase* pOpponent, int nMatchType, int32_t* pnReceipts,
                                      STANDATTENDANCE* pStands)
{
    return CClubBooks(*this).GetMatchAttendance(pOpponent, nMatchType, pnReceipts, pStands);
}

int CClubDatabase::GetMatchAttendanceAsPercentage(CClubDatabase* pOpponent, int nMatchType, int32_t* pnReceipts,
                                                  int* pnAttendance, STANDATTENDANCE* pStands)
{
    return CClubBooks(*this).GetMatchAttendanceAsPercentage(pOpponent, nMatchType, pnReceipts, pnAttendance, pStands);
}

void CClubDatabase::UpdateGroundFacilityTotals()
{
    CMatchdaySales(*this).UpdateGroundFacilityTotals();
}

// Both results come back through the references nIncome and nExpense; nothing is returned.
void CClubDatabase::ProjectFacilityMatchIncome(int nCategory, int nMonth, int64_t& nIncome, int64_t& nExpense,
                                               const CDate* pFrom) const
{
    CMatchdaySales::Of(*this).ProjectFacilityMatchIncome(nCategory, nMonth, nIncome, nExpense, pFrom);
}

int64_t CClubDatabase::ProjectCategoryMatchIncome(int nCategory, int nMonth, const CDate* pFrom) const
{
    return CMatchdaySales::Of(*this).ProjectCategoryMatchIncome(nCategory, nMonth, pFrom);
}

void CClubDatabase::GetProjectedMatchIncome(int nCategory, int nMonth, int64_t& nIncome, int64_t& nExpense) const
{
    CMatchdaySales::Of(*this).GetProjectedMatchIncome(nCategory, nMonth, nIncome, nExpense);
}

bool CClubDatabase::IsNearClub(const CClubDatabase* pOther, int nTolerance) const
{
    // A club without a position is near no club, not even itself. This must come before the
    // subtraction, which would take the unset bytes for a real place.
    if (!pOther || m_abyLatitude[2] == kNoPosition || pOther->m_abyLatitude[2] == kNoPosition)
        return false;
    const int nLatitude = std::abs(Minutes(m_abyLatitude) - Minutes(pOther->m_abyLatitude));
    // On matching sides plain differences serve, each held to the tolerance by itself. With a
    // tolerance of 30, clubs 20 minutes apart in latitude and 25 in longitude are near, though the
    // straight distance is about 32.
    if (m_abyLatitude[2] == pOther->m_abyLatitude[2] && m_abyLongitude[2] == pOther->m_abyLongitude[2])
        return nLatitude <= nTolerance &&
               std::abs(Minutes(m_abyLongitude) - Minutes(pOther->m_abyLongitude)) <= nTolerance;
    // Across the zero meridian the two longitudes add up instead of cancelling: 7 minutes on one
    // side and 8 on the other lie 15 apart. Both degree bytes must be 0, since only the minute
    // bytes are added.
    return m_abyLongitude[0] == 0 && pOther->m_abyLongitude[0] == 0 &&
           (m_abyLongitude[2] == 1 || pOther->m_abyLongitude[2] == 1) &&
           m_abyLongitude[1] + pOther->m_abyLongitude[1] <= nTolerance && nLatitude <= nTolerance;
}

int CClubDatabase::GetWagePayPercent() const
{
    return CWageBudget(*this).GetPayPercent();
}
