// What a squad player's contract and transfer terms make due at the monthly
// finance run, besides his wage.
#include "world/money/CContractClauses.h"

#include <algorithm>

#include "common/DebugLog.h"
#include "world/people/CPlayerDatabase.h"

namespace {

constexpr int kCategoryAllowances = 58;
constexpr int kCategoryLoyalty = 59;
constexpr int kCategoryPerGoal = 62;
constexpr int kCategoryAppearancesTarget = 63;
constexpr int kCategoryPerCleanSheet = 64;
constexpr int kCategoryGoalsTarget = 65;
constexpr int kCategoryCleanSheetsTarget = 66;
constexpr int kCategoryFirstInsurance = 70;
constexpr int kCategorySigningOnFee = 88;
constexpr int kCategoryInstalment = 89;
constexpr int kCategoryFirstCondition = 92;

constexpr uint8_t kGoalkeeper = 0;
constexpr uint8_t kDefender = 1;

// A contract of more than three years earns a month's wage for each year
// beyond three, paid once in its last month if he is still there.
constexpr int kContractYearDays = 364;
constexpr int kLoyaltyAfterYears = 3;
constexpr int kLastMonthDays = 31;

int32_t Money(int64_t n)
{
    return static_cast<int32_t>(std::clamp<int64_t>(n, 0, INT32_MAX));
}

}  // namespace

int32_t CContractClauses::LoyaltyDue(const PLAYERCONTRACT& contract, const CDate& today)
{
    const CDate start(contract.dwStartDate), end(contract.dwEndDate);
    if (contract.byLoyaltyPaid || !start.IsValid() || !end.IsValid())
        return 0;
    // Every player is asked every month, and only a contract's last month
    // pays: its length is worked out for those alone.
    const int nDaysLeft = end.DaysBetween(today);
    if (nDaysLeft < 0 || nDaysLeft >= kLastMonthDays)
        return 0;
    const int nYears = end.DaysBetween(start) / kContractYearDays;
    if (nYears <= kLoyaltyAfterYears)
        return 0;
    return Money(static_cast<int64_t>(contract.dwYearlyWage) / 12 * (nYears - kLoyaltyAfterYears));
}

CClubDatabase* CContractClauses::FindFormerClub(const CPlayerDatabase& player) const
{
    const auto idFormer = static_cast<ID_CLUB>(player.m_adwTransferBlock[PLAYER_TERMS_FORMER_CLUB]);
    return Root() && idFormer ? Root()->GetClubFromID(idFormer) : nullptr;
}

void CContractClauses::PayFormerClub(CClubDatabase* pFormer, ID_CLUB idFormer, int nCategory, int32_t nAmount,
                                     uint32_t idPlayer)
{
    m_Club.AddFinanceTransaction(nCategory, 0, nAmount, idPlayer, idFormer);
    if (pFormer)
        pFormer->AddFinanceTransaction(nCategory, nAmount, 0, idPlayer, m_Club.m_wClubId);
}

void CContractClauses::PayOutstandingInstalments(CPlayerDatabase& player)
{
    const uint32_t* pTerms = player.m_adwTransferBlock;
    const int64_t nOwed = static_cast<int64_t>(pTerms[PLAYER_TERMS_COUNTS] & 0xFF) * pTerms[PLAYER_TERMS_INSTALMENT];
    player.SetTransferTerm(PLAYER_TERMS_COUNTS, pTerms[PLAYER_TERMS_COUNTS] & ~0xFFu);
    if (nOwed > 0)
        PayFormerClub(FindFormerClub(player), static_cast<ID_CLUB>(pTerms[PLAYER_TERMS_FORMER_CLUB]),
                      kCategoryInstalment, Money(nOwed), player.m_idPerson);
}

void CContractClauses::PayContractClauses(CPlayerDatabase& player)
{
    EXPENSERUN run;
    run.bWatched = CClubBooks::IsFinanceWatched();
    PayContractClauses(player, run);
    CClubBooks(m_Club).CloseExpenses(run);
}

void CContractClauses::PayContractClauses(CPlayerDatabase& player, EXPENSERUN& run)
{
    CClubBooks books(m_Club);
    const PLAYERCONTRACT& contract = player.m_Contract;
    const uint32_t idPlayer = player.m_idPerson;
    // The season's counts are read only for a clause or condition that asks
    // for them: most contracts and moves have none, and every squad player
    // comes here each month.
    int nAppearances = -1, nGoals = -1;
    const auto appearances = [&] {
        if (nAppearances < 0)
            nAppearances = player.GetSeasonCompetitiveTotal(MATCH_INFORMATION_STARTS) +
                           player.GetSeasonCompetitiveTotal(MATCH_INFORMATION_SUBSTITUTE);
        return nAppearances;
    };
    const auto goals = [&] {
        if (nGoals < 0)
            nGoals = player.GetSeasonCompetitiveTotal(MATCH_INFORMATION_GOALS);
        return nGoals;
    };
    enum { kAppearances, kGoals, kCleanSheets };
    const auto count = [&](int nKind) {
        return nKind == kAppearances ? appearances() : nKind == kGoals ? goals() : player.m_wSeasonCleanSheets;
    };

    // Target bonuses are paid once, when the season's count reaches them;
    // most contracts have none.
    const auto payTarget = [&](uint16_t wBit, uint8_t byTarget, int nCountKind, int nCategory) {
        if ((contract.wClauses & wBit) && byTarget > 0 && count(nCountKind) >= byTarget) {
            player.ClearContractClause(wBit);
            books.BookExpense(run, nCategory, Money(contract.adwBonus[PlayerBonusSlot(wBit)]), idPlayer);
        }
    };
    constexpr uint16_t kTargetBits =
        PLAYER_BONUS_APPEARANCES_TARGET | PLAYER_BONUS_GOALS_TARGET | PLAYER_BONUS_CLEAN_SHEETS_TARGET;
    if (contract.wClauses & kTargetBits) {
        payTarget(PLAYER_BONUS_APPEARANCES_TARGET, contract.byAppearancesTarget, kAppearances,
                  kCategoryAppearancesTarget);
        payTarget(PLAYER_BONUS_GOALS_TARGET, contract.byGoalsTarget, kGoals, kCategoryGoalsTarget);
        payTarget(PLAYER_BONUS_CLEAN_SHEETS_TARGET, contract.byBonusTarget, kCleanSheets, kCategoryCleanSheetsTarget);
    }

    // The insurance he is covered by.
    if (const unsigned nInsured = player.m_byContractClauses & 0xFu)
        for (int nKind = 0; nKind < 4; ++nKind)
            if (nInsured & (1u << nKind))
                books.BookExpense(run, kCategoryFirstInsurance + nKind, player.GetInsurancePremium(nKind), idPlayer);

    // Bonuses by the month's goals and clean sheets.
    if (contract.wClauses & PLAYER_BONUS_PER_GOAL)
        books.BookExpense(run, kCategoryPerGoal,
                          Money(static_cast<int64_t>(contract.adwBonus[PlayerBonusSlot(PLAYER_BONUS_PER_GOAL)]) *
                                player.m_byPeriodGoals),
                          idPlayer);
    if (contract.wClauses & PLAYER_BONUS_PER_CLEAN_SHEET)
        books.BookExpense(run, kCategoryPerCleanSheet,
                          Money(static_cast<int64_t>(contract.adwBonus[PlayerBonusSlot(PLAYER_BONUS_PER_CLEAN_SHEET)]) *
                                player.m_byPeriodCleanSheets),
                          idPlayer);
    player.ClearPeriodCounts();

    // The allowances of his clause levels, yearly figures.
    if (const int32_t nAllowances = CPlayerDatabase::GetContractAllowances(contract))
        books.BookExpense(run, kCategoryAllowances, nAllowances / 12, idPlayer);

    // The signing-on fee is paid once. Booked at once: its group also takes
    // the payments between clubs below.
    if (contract.dwSigningOnFee != 0) {
        books.BookFinance(run.bWatched, kCategorySigningOnFee, 0, Money(contract.dwSigningOnFee), idPlayer);
        player.ClearSigningOnFee();
    }

    if (!contract.byLoyaltyPaid && Root())
        if (const int32_t nLoyalty = CContractClauses::LoyaltyDue(contract, Root()->GetGameDate())) {
            books.BookExpense(run, kCategoryLoyalty, nLoyalty, idPlayer);
            player.MarkLoyaltyPaid();
        }

    // What his move still owes the club he came from.
    const uint32_t* pTerms = player.m_adwTransferBlock;
    const ID_CLUB idFormer = static_cast<ID_CLUB>(pTerms[PLAYER_TERMS_FORMER_CLUB]);
    // Looked up only when something is paid to it: most players owe nothing.
    CClubDatabase* pFormer = nullptr;
    bool bFormerFound = false;
    const auto former = [&] {
        if (!bFormerFound) {
            pFormer = FindFormerClub(player);
            bFormerFound = true;
        }
        return pFormer;
    };
    auto payFormer = [&](int nCategory, int32_t nAmount) {
        PayFormerClub(former(), idFormer, nCategory, nAmount, idPlayer);
    };
    // The conditions: (amount, count) of appearances, of goals, and of
    // clean sheets for a goalkeeper or defender or goals for anyone else;
    // each is paid once, when the season's count reaches it.
    for (int n = 0; n < 3; ++n) {
        const auto nAmount = static_cast<int32_t>(pTerms[2 * n]);
        const auto nNeeded = static_cast<int32_t>(pTerms[2 * n + 1]);
        if (nAmount <= 0 || nNeeded <= 0)
            continue;
        const bool bKeepsClean = player.m_byPosition == kGoalkeeper || player.m_byPosition == kDefender;
        const int nCountKind = n == 0 ? kAppearances : n == 2 && bKeepsClean ? kCleanSheets : kGoals;
        if (count(nCountKind) >= nNeeded) {
            payFormer(kCategoryFirstCondition + n, nAmount);
            player.SetTransferTerm(2 * n, 0);
            player.SetTransferTerm(2 * n + 1, 0);
        }
    }
    // One instalment a month while any are left.
    const uint32_t dwLeft = pTerms[PLAYER_TERMS_COUNTS] & 0xFF;
    const auto nInstalment = static_cast<int32_t>(pTerms[PLAYER_TERMS_INSTALMENT]);
    if (dwLeft > 0 && nInstalment > 0) {
        player.SetTransferTerm(PLAYER_TERMS_COUNTS, (pTerms[PLAYER_TERMS_COUNTS] & ~0xFFu) | (dwLeft - 1));
        if (!former())
            DebugLog(1, "[CClubDatabase::DoFinance] Could not find club %d to pay the transfer instalment to",
                     idFormer);
        payFormer(kCategoryInstalment, nInstalment);
    }
}
