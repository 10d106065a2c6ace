#pragma once
// A club's money, worked on through a light handle made on the stack for
// each call: finance categories and their groups, bookings, the monthly
// finance run, the bank's rates, payments between clubs, the gate of a home
// match and the lowest balance a computer club is allowed. The figures stay
// in the club's record; the handle only reads and changes them.
#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

// The finance categories (1-102) fall in groups 1-14; these are the ones
// booked by name here.
enum CLUB_FINANCE_CATEGORY {
    FINANCE_CUP_GATE_HOME = 1,
    FINANCE_CUP_GATE_AWAY = 2,
    FINANCE_CUP_GATE_COSTS = 3,
    FINANCE_SEASON_TICKETS = 4,
    FINANCE_LEAGUE_GATE = 5,
    FINANCE_LEAGUE_COSTS = 6,
    FINANCE_FRIENDLY_GATE_HOME = 7,
    FINANCE_FRIENDLY_GATE_AWAY = 8,
    FINANCE_PLAYER_WAGES = 9,
    FINANCE_YOUTH_WAGES = 10,
    FINANCE_FIRST_STAFF_WAGES = 11,  // one per staff kind
    FINANCE_MANAGER_WAGES = 17,
    FINANCE_FIRST_GROUND_WORK = 47,  // one per main component type
    FINANCE_COMPENSATION = 79,
    FINANCE_INTEREST_RECEIVED = 80,
    FINANCE_LOAN_RECEIVED = 81,
    FINANCE_LOAN_REPAYMENT = 82,
    FINANCE_LOAN_FEE = 83,
    FINANCE_OVERDRAFT_CHARGES = 84,  // its interest and its arrangement fee
    FINANCE_DEPOSIT_INTEREST = 85,
    FINANCE_DEPOSIT_PAYMENT = 86,  // into the deposit account, or out of it as income
    FINANCE_SCOUTING = 95,
};

class CBinaryReader;
class CGroundDatabase;

class CClubBooks {
public:
    explicit CClubBooks(CClubDatabase& club) : m_Club(club) {}
    // A handle on a club that is only read: only the const questions can be
    // asked of it.
    static const CClubBooks Of(const CClubDatabase& club) { return CClubBooks(const_cast<CClubDatabase&>(club)); }

    // Finance group 1-14 of a category 1-102, 0 when the category is unknown.
    static int FindFinanceCategory(int nCategory)
    {
        // Every transaction asks: the runs are read once into a table by category.
        static constexpr auto kGroups = [] {
            constexpr int kLast = kCategoryRuns[std::size(kCategoryRuns) - 1].nLast;
            std::array<uint8_t, kLast + 1> abyGroups{};
            for (const CATEGORYRUN& run : kCategoryRuns)
                for (int n = run.nFirst; n <= run.nLast; ++n)
                    if (abyGroups[static_cast<size_t>(n)] == 0)  // the first run that holds it
                        abyGroups[static_cast<size_t>(n)] = static_cast<uint8_t>(run.nGroup);
            return abyGroups;
        }();
        return nCategory >= 0 && static_cast<size_t>(nCategory) < kGroups.size()
                   ? kGroups[static_cast<size_t>(nCategory)]
                   : 0;
    }
    void AddFinanceTransaction(int nCategory, int32_t nIncome, int32_t nExpense, uint32_t dwItem = 0,
                               uint32_t dwExtra = 0)
    {
        // Millions a season, nearly all of them in a world without humans, with
        // nobody watching or logging: those only add to the accumulator, and the
        // rest goes out of line.
        BookFinance(IsFinanceWatched(), nCategory, nIncome, nExpense, dwItem, dwExtra);
    }
    // Whether a transaction is to be told to an observer, a human's record
    // or the log. It stays the same through a finance run, whose many
    // transactions ask it once and book with BookFinance.
    static bool IsFinanceWatched()
    {
        const CDatabaseHandler* pHandler = CClubDatabase::m_pDatabaseHandler;
        return s_pFinanceObserver || (pHandler && pHandler->HasHumans()) || IsDebugLogOn();
    }
    void BookFinance(bool bWatched, int nCategory, int32_t nIncome, int32_t nExpense, uint32_t dwItem = 0,
                     uint32_t dwExtra = 0)
    {
        if (bWatched)
            return AddWatchedFinanceTransaction(nCategory, nIncome, nExpense, dwItem, dwExtra);
        AccumulateFinance(nCategory, nIncome, nExpense);
    }
    // A finance run's many expenses (wages, clauses): at a club nobody
    // watches they are only summed by group and lower the accumulators at
    // CloseExpenses. A group's expenses alone only ever lower it, so one
    // clamp of the sum ends where a clamp at each of them would; no income
    // may be booked into the group before CloseExpenses.
    struct EXPENSERUN {
        bool bWatched = false;
        int64_t anExpenses[CLUB_FINANCE_GROUPS] = {};
    };
    void BookExpense(EXPENSERUN& run, int nCategory, int32_t nExpense, uint32_t dwItem);
    void CloseExpenses(EXPENSERUN& run);
    // A computer club's booked money goes into its bank balance.
    void BankFinanceAccumulators();
    // The bank balance changes only through these two. Money banked,
    // settled or booked straight to the bank moves it, kept within its range.
    void MoveBalance(int64_t nChange);
    // A balance given outright (a new club's, a scenario's, the lowest one
    // a club starts from): the month opens from it too.
    void SetBalance(int32_t nBalance);
    // The groups' booked money forgotten, banked or not (a new season, a
    // human leaving his club).
    void ClearFinanceAccumulators();
    // Told of every booking and of every balance set outside the books (the
    // season's lowest balance): the checks of the books watch through it.
    struct FINANCEOBSERVER {
        virtual ~FINANCEOBSERVER() = default;
        virtual void OnTransaction(const CClubDatabase& club, int nCategory, int32_t nIncome, int32_t nExpense) = 0;
        virtual void OnBalanceSet(const CClubDatabase& club, int32_t nOld, int32_t nNew) = 0;
        // A computer club's accumulators are about to go into its balance.
        virtual void OnBanked(const CClubDatabase& club) = 0;
        // A home match's crowd in a ground of that capacity.
        virtual void OnGate(const CClubDatabase& /*club*/, int /*nMatchType*/, int /*nAttendance*/, int /*nCapacity*/)
        {
        }
    };
    static FINANCEOBSERVER* s_pFinanceObserver;

    // The payment lists of the club's file record, which follow its fixed
    // part, with the counts it gives. A scout query naming staff that
    // cannot exist fails the reader (logged).
    void ReadPaymentLists(CBinaryReader& reader, uint32_t dwFuture, uint32_t dwReceipts, uint32_t dwPending,
                          uint16_t wScouts);
    // What the future payments of a kind fall due in a month: paid by this
    // club, or, with bReceipts, to be received by it.
    int64_t GetFuturePaymentsDue(int nKind, int nMonth, int nYear, bool bReceipts) const;
    // The monthly finance run: loan, wages, payments, then the books close.
    void DoFinance();
    // A payment the next finance run makes to a player (kind 0: the rest of
    // a released player's pay).
    void AddPendingPayment(CPlayerDatabase* pPlayer, int32_t nAmount, uint8_t byKind);
    // A scout sent out by the club: his bill waits for the month's finance
    // run, which books it as scouting.
    void AddScoutPlayerQuery(ID_STAFF idScout, int32_t nCost);

    // Bank rates in percent, by the club's rating band.
    int GetRatingBand() const;
    double GetBaseInterestRate() const;
    // The base rate that held over the month a finance run closes: the
    // country's economy moves on to the new month's just before the run.
    double GetClosedMonthBaseInterestRate() const;
    double GetLoanInterestRate() const;
    double GetOverdraftInterestRate() const;
    double GetExcessOverdraftInterestRate() const;
    // Money the bank would still lend, with the rate and term it offers.
    int32_t GetAvailableLoan(double* pdRate, int32_t* pnTerm) const;
    // A loan's total with its interest: one rate (a fraction, 0.095 for
    // 9.5 %) on the whole principal, whatever the number of payments.
    static double GetLoanTotal(double dAmount, double dRate, int nPayments);
    // One payment of that total spread over the payments; 0 without payments.
    static double GetLoanRepayment(double dAmount, double dRate, int nPayments);
    int32_t GetAvailableOverdraft(double* pdRate, double* pdExcessRate) const;
    // A payment to another club due in a later month (kind 0-3), with the
    // other club's copy of what it will receive.
    void AddFuturePayment(int32_t nAmount, uint32_t dwItem, ID_CLUB idOther, const CDate& due, uint8_t byKind);
    void DoFuturePaymentsToOtherClubs();
    void RemoveDuePayments();

    int GetStandardTicketPrices(int nTicketType) const;
    float GetAttendanceFactor(const CClubDatabase* pOpponent, int nMatchType) const;
    // The same with the fans' confidence given, as it may stand on a later day.
    float GetAttendanceFactor(const CClubDatabase* pOpponent, int nMatchType, int nFanConfidence) const;
    int GetAttendanceCapacity() const;
    // One booking a home gate makes: for the home club, or for its visitor.
    struct GATEBOOKING {
        int nCategory = 0;
        int32_t nIncome = 0;
        int32_t nExpense = 0;
        bool bVisitor = false;
    };
    // What the receipts of a home match make in the books by match type: the
    // home club's share and costs, the visitor's share; nothing for an
    // unknown type.
    static std::vector<GATEBOOKING> SplitGate(int nMatchType, double dReceipts);
    // The gate money of a home match booked as SplitGate divides it.
    void BookGate(CClubDatabase* pOpponent, int nMatchType, double dReceipts);
    // The crowd at this club's ground and the gate money booked for both
    // clubs; pnReceipts may be null. A human club's gate comes from its
    // ticket prices, stand by stand into pStands (32 entries) when given.
    int GetMatchAttendance(CClubDatabase* pOpponent, int nMatchType, int32_t* pnReceipts,
                           STANDATTENDANCE* pStands = nullptr);
    // The crowd as a percentage of the capacity the crowd was drawn from.
    int GetMatchAttendanceAsPercentage(CClubDatabase* pOpponent, int nMatchType, int32_t* pnReceipts, int* pnAttendance,
                                       STANDATTENDANCE* pStands = nullptr);
    // A third of the gate at a neutral ground goes to each club; a friendly
    // there takes no gate.
    void BookNeutralGate(CClubDatabase* pOpponent, int nMatchType, int nAttendance);
    // The share each club may expect from a tie on the day at a neutral
    // ground, with this club at home: the crowd the ground draws on average
    // with this club's fans as they will stand that day.
    int32_t ProjectNeutralGate(const CDate& day, const CClubDatabase* pOpponent, int nMatchType,
                               const CGroundDatabase& ground) const;
    // What the visitor of a match at this club's own ground on the day takes
    // from its gate, worked out as the match day will: a human's from his
    // prices stand by stand, a computer club's from its ground at the middle
    // of the day's draw, with the fans as they will stand that day.
    int32_t ProjectVisitorGateShare(const CDate& day, const CClubDatabase* pVisitor, int nMatchType) const;
    // The fans' confidence on a later day as the days till then move it:
    // each Monday's drift and the table's mood (the league position held as
    // it stands, the league matches before that Monday counted) and, at a
    // human's club, the dent of each home gate before the day. Results,
    // which nobody knows, aside.
    int ProjectFanConfidence(const CDate& day) const;
    // The fans' confidence code a human club's home gate applies.
    static constexpr uint8_t kHomeGateFanModifier = 13;

    // Fills the 100-entry money scale the minimum balances are read from;
    // the game does it once at its start.
    static void BuildClubMoneyScale();
    static int32_t GetMoneyScaleEntry(int nIndex);
    int32_t GetMinimumBalance() const;
    int32_t GetTotalStaffWages() const;

private:
    // A third of a neutral ground's gate at this club's standard prices.
    int32_t GetNeutralGateShare(int nAttendance) const;
    // A computer club's crowd at its own ground of that capacity with the
    // fans' confidence given and the day's draw added, its receipts at the
    // standard price into dReceipts.
    int WorkOutComputerGate(const CClubDatabase* pOpponent, int nMatchType, int nFanConfidence, int nDraw,
                            int nCapacity, double& dReceipts) const;
    // Leaf categories by group: the first and last category of each run.
    struct CATEGORYRUN {
        int nFirst;
        int nLast;
        int nGroup;
    };
    static constexpr CATEGORYRUN kCategoryRuns[] = {
        {1, 8, 1},   {9, 17, 2},  {18, 37, 3},  {38, 44, 4},  {45, 46, 5},  {47, 49, 6},  {50, 52, 7},
        {53, 54, 8}, {55, 57, 9}, {58, 74, 10}, {77, 79, 11}, {80, 86, 12}, {87, 95, 13}, {96, 102, 14},
    };

    static CDatabaseHandler* Root() { return CClubDatabase::m_pDatabaseHandler; }
    void AccumulateFinance(int nCategory, int32_t nIncome, int32_t nExpense)
    {
        int32_t& nAccumulator = m_Club.m_anFinanceAccumulators[FindFinanceCategory(nCategory)];
        nAccumulator = static_cast<int32_t>(
            std::clamp<int64_t>(static_cast<int64_t>(nAccumulator) + nIncome - nExpense, INT32_MIN, INT32_MAX));
    }
    // A transaction an observer, a human's record or the log is to hear of.
    [[gnu::noinline]] void AddWatchedFinanceTransaction(int nCategory, int32_t nIncome, int32_t nExpense,
                                                        uint32_t dwItem, uint32_t dwExtra);

    CClubDatabase& m_Club;
};
