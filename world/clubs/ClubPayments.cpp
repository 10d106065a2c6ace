/*
 * Splits a signed amount into the two non-negative amounts a finance transaction takes: -500 is
 * passed as 0 and 500.
 */
#include "world/clubs/ClubPayments.h"

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"

void BookClubMoney(CClubDatabase* pClub, int32_t nAmount, int nCategory)
{
    if (!pClub) {
        DebugLog(1, "[BookClubMoney] No club for %d (category %d)", nAmount, nCategory);
        return;
    }
    // Negating INT32_MIN would overflow, so it is booked as INT32_MAX.
    if (nAmount >= 0)
        pClub->AddFinanceTransaction(nCategory, nAmount, 0);
    else
        pClub->AddFinanceTransaction(nCategory, 0, nAmount == INT32_MIN ? INT32_MAX : -nAmount);
    DebugLog(3, "[BookClubMoney] %s: %d (category %d)", pClub->GetName(), nAmount, nCategory);
}
