#pragma once
// A human club's money books, worked on through a light handle made on the
// stack for each call: transactions and the two finance tables, the savings
// account, the month's close into "Temp%d.fty", the season's history
// "Temp%d.fhs", the six-month projection "Temp%d.pfn" and the daily bank
// update. The figures stay in the human's record.
#include "world/humans/CSaveGame.h"

#include <cstddef>
#include <cstdint>

// The kinds of a deposit account statement line (BALANCERECORD::wKind).
enum BALANCE_KIND {
    BALANCE_OPENING = 0,
    BALANCE_DEPOSIT = 1,
    BALANCE_WITHDRAWAL = 2,
    BALANCE_INTEREST = 3,
    BALANCE_DEBIT = 4,
};

class CHumanBooks {
public:
    explicit CHumanBooks(CSaveGame& human) : m_Human(human) {}
    // A handle on a human that is only read: only the const questions can
    // be asked of it.
    static const CHumanBooks Of(const CSaveGame& human) { return CHumanBooks(const_cast<CSaveGame&>(human)); }

    static const FINANCECATEGORY& GetFinanceCategory(int nCategory);
    void AddFinanceTransaction(int nCategory, int32_t nIncome, int32_t nExpense, uint32_t dwParameter, uint16_t wValue);
    void AddBalanceRecord(const BALANCERECORD& record);
    void ClearFinanceMonth();
    void CloseFinanceMonth();
    uint8_t CountFinanceMonths() const;
    void NewSeason();
    void DoBankUpdate();
    // Six months of projected books from the current month on.
    bool WriteProjectedFinance() const;
    const char* GetHistoryFileName() const;
    const char* GetFinanceHistoryFileName() const;
    const char* GetProjectedFinanceFileName() const;
    // One category of one projected month: income and expense added to the
    // outs; of the running month only what is still to come.
    void ComputeProjectedFinance(int nCategory, int nMonth, int nYear, int64_t& nIncome, int64_t& nExpense) const;
    // The month's bookings that wait for its close move into the bank.
    void SettleFinanceMonth();
    // A human leaving his club mid-month: his open month settles into the
    // club's bank and the club's books start empty for its next manager.
    void SettleFinanceOnLeaving();

    // His applications to the bank, which the next bank update answers.
    struct LOANAPPLICATION {
        uint8_t byKind = 0;
        int32_t nAmount = 0;
        int32_t nInstalment = 0;
        uint8_t byPayments = 0;
        int32_t nFee = 0;
        uint16_t wInterest = 0;  // hundredths of a percent
    };
    void ApplyForLoan(const LOANAPPLICATION& application);
    void WithdrawLoanApplication() { ApplyForLoan(LOANAPPLICATION()); }
    void ApplyForOverdraft(uint8_t byKind, int32_t nAmount, uint8_t byTerm, int32_t nFee);
    void WithdrawOverdraftApplication() { ApplyForOverdraft(0, 0, 0, 0); }
    // A new game: no application waits, no refusal or day in the red is
    // counted, the finance tables are empty and (with bClearSavings) so is
    // the savings account.
    void StartAfresh(bool bClearSavings);

private:
    static CDatabaseHandler* Root() { return CSaveGame::m_pDatabaseHandler; }
    const char* FileNameForSlot(const char* pszFormat, char* pszBuffer, size_t nBytes) const;

    CSaveGame& m_Human;
};
