// A club's money: finance categories and their groups, the monthly finance
// run, the gate of a home match with ticket prices, and the lowest balance a
// computer club is allowed.
#include "world/money/CClubBooks.h"
#include "world/money/CContractClauses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <cstdlib>

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/countries/CCountryDatabase.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "platform/Random.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/humans/CSaveGame.h"
#include "world/countries/CDivisionFixturesDatabase.h"
#include "world/money/CMatchdaySales.h"
#include "world/money/CTicketPrices.h"

namespace {

// Future payments by kind: 0 to 3.
constexpr int kFuturePaymentCategories[4] = {91, 89, 87, 90};

// Rates over the base rate and the bank's limits by rating band.
constexpr double kRateMargin[10] = {9.5, 9.5, 9.0, 8.5, 8.0, 7.5, 7.25, 7.0, 6.95, 6.9};
constexpr int32_t kLoanTerms[10] = {0, 100, 200, 300, 500, 1000, 2000, 4000, 5000, 10000};
// Indexed, like the two tables above, by GetRatingBand: a rating of 57 is band 5, so 1,000,000.
constexpr int32_t kOverdraftLimits[10] = {50000,   100000,  200000,  250000,  500000,
                                          1000000, 2500000, 5000000, 8000000, 10000000};
// A club without a country lends at the middle of the countries' range.
constexpr int kDefaultInterestFigure = 600;

constexpr int kMoneyScaleEntries = 100;
// Stands in for the capacity of a ground with no seats, both when the crowd is worked out and when
// it is turned into a percentage; the two must agree.
constexpr int kNoSeatsCapacity = 10000;
// The day of the week the week's work is done on.
constexpr int kMonday = 1;

// By ticket type: the computer gate sells type 1 for league matches, 2 for cups and 0 for the
// rest.
const float kTicketBase[4] = {18.0f, 20.0f, 22.0f, 22.0f};
// By support level / 10, from 1 to 10.
const float kTicketFactor[10] = {0.30f, 0.45f, 0.50f, 0.60f, 0.75f, 0.80f, 0.85f, 0.90f, 0.95f, 1.00f};

// Sums are made in 64 bits and brought back through here, so a figure too large stops at the
// 32-bit limit instead of wrapping to the other sign.
int32_t ClampMoney(int64_t n)
{
    return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

// The money scale: entry k is 30 million x (1/300)^((99 - k) / 70), so that
// entry 29 is 100,000 and entry 99 is 30 million.
int32_t g_anClubMoneyScale[kMoneyScaleEntries] = {};
bool g_bClubMoneyScaleBuilt = false;

}  // namespace

// One observer for all clubs; null when nobody listens, so each use tests it first.
CClubBooks::FINANCEOBSERVER* CClubBooks::s_pFinanceObserver = nullptr;

void CClubBooks::BankFinanceAccumulators()
{
    // Told before the loop below sets the groups to zero, while the amounts can still be read from
    // the club.
    if (s_pFinanceObserver)
        s_pFinanceObserver->OnBanked(m_Club);
    int64_t nSum = 0;
    for (int32_t& nAccumulator : m_Club.m_anFinanceAccumulators) {
        nSum += nAccumulator;
        nAccumulator = 0;
    }
    MoveBalance(nSum);
}

void CClubBooks::MoveBalance(int64_t nChange)
{
    m_Club.m_nBankBalance = ClampMoney(static_cast<int64_t>(m_Club.m_nBankBalance) + nChange);
}

// Both balances are set together, so the new figure does not show up as a gain or loss against the
// previous one.
void CClubBooks::SetBalance(int32_t nBalance)
{
    m_Club.m_nBankBalance = nBalance;
    m_Club.m_nPreviousBalance = nBalance;
}

void CClubBooks::ClearFinanceAccumulators()
{
    std::fill(std::begin(m_Club.m_anFinanceAccumulators), std::end(m_Club.m_anFinanceAccumulators), 0);
}

// The four lists follow one another in the stream without counts between them, so the caller's
// counts and this order must match what was written. Payment records are taken as raw bytes and
// decoded when used. The club's lists hold the new objects until the payments are settled or
// removed.
void CClubBooks::ReadPaymentLists(CBinaryReader& reader, uint32_t dwFuture, uint32_t dwReceipts, uint32_t dwPending,
                                  uint16_t wScouts)
{
    for (uint32_t i = 0; i < dwFuture; ++i) {
        auto* p = new CLUBFUTUREPAYMENT;
        reader.ReadBytes(p->abyData, sizeof(p->abyData));
        m_Club.m_lstFuturePayments.AddTail(p);
    }
    m_Club.m_nFuturePaymentCount = static_cast<int32_t>(dwFuture);
    for (uint32_t i = 0; i < dwReceipts; ++i) {
        auto* p = new CLUBFUTUREPAYMENT;
        reader.ReadBytes(p->abyData, sizeof(p->abyData));
        m_Club.m_lstPaymentReceipts.AddTail(p);
    }
    for (uint32_t i = 0; i < dwPending; ++i) {
        auto* p = new CLUBPENDINGPAYMENT;
        reader.ReadU32(p->idPlayer);
        reader.ReadU32(p->adwFields[0]);
        reader.ReadU32(p->adwFields[1]);
        m_Club.m_lstPendingPayments.AddTail(p);
    }
    m_Club.m_nPendingPaymentCount = static_cast<int32_t>(dwPending);
    for (uint32_t i = 0; i < wScouts; ++i) {
        auto* p = new CLUBSCOUTQUERY;
        uint32_t dwStaff = 0;
        reader.ReadU32(dwStaff);
        reader.ReadU32(p->dwField);
        p->idStaff = static_cast<ID_STAFF>(dwStaff);
        m_Club.m_lstScoutQueries.AddTail(p);
        // An identifier above 65535 is logged and fails the reader. The entry is already in the
        // list by then, and the loop runs on to its end.
        if (dwStaff > 0xFFFF) {
            DebugLog(0, "[CClubDatabase::Load] Club %u has a scout query for staff %u", m_Club.m_wClubId, dwStaff);
            reader.Fail();
        }
    }
    m_Club.m_wScoutQueryCount = wScouts;
}

// Books one expense of a run over many people. When watched, each goes out as a transaction of its
// own; otherwise it is added to its group's sum in the run, which reaches the club's accumulator
// later. A run must therefore end with CloseExpenses, or the sums are lost.
void CClubBooks::BookExpense(EXPENSERUN& run, int nCategory, int32_t nExpense, uint32_t dwItem)
{
    if (run.bWatched)
        return AddWatchedFinanceTransaction(nCategory, 0, nExpense, dwItem, 0);
    const int nGroup = FindFinanceCategory(nCategory);
    if (nExpense < 0) {
        // Money coming back raises the group: what is summed so far goes
        // first, then this in its turn.
        int32_t& nAccumulator = m_Club.m_anFinanceAccumulators[nGroup];
        // Example: with 10,000 in the accumulator and 2,000 summed, an expense of -500 first
        // brings the accumulator to 8,000 and is then booked by itself. The order counts because
        // the subtraction is clamped: near the limit, a rise before the fall ends at another
        // figure than one after it.
        nAccumulator = ClampMoney(static_cast<int64_t>(nAccumulator) - run.anExpenses[nGroup]);
        run.anExpenses[nGroup] = 0;
        return AccumulateFinance(nCategory, 0, nExpense);
    }
    run.anExpenses[nGroup] += nExpense;
}

// Moves what is left in the run into the accumulators. Each sum is zeroed as it is moved, so
// closing twice takes nothing twice. A watched run has no sums here, its expenses having been
// booked one by one.
void CClubBooks::CloseExpenses(EXPENSERUN& run)
{
    for (int nGroup = 0; nGroup < CLUB_FINANCE_GROUPS; ++nGroup)
        if (run.anExpenses[nGroup] != 0) {
            int32_t& nAccumulator = m_Club.m_anFinanceAccumulators[nGroup];
            nAccumulator = ClampMoney(static_cast<int64_t>(nAccumulator) - run.anExpenses[nGroup]);
            run.anExpenses[nGroup] = 0;
        }
}

// Income and expense are both given as amounts to add and to take off, not as one signed figure.
// The observer hears of the transaction before the accumulator moves. Of the extra value a human's
// record receives the low 16 bits.
void CClubBooks::AddWatchedFinanceTransaction(int nCategory, int32_t nIncome, int32_t nExpense, uint32_t dwItem,
                                              uint32_t dwExtra)
{
    if (s_pFinanceObserver)
        s_pFinanceObserver->OnTransaction(m_Club, nCategory, nIncome, nExpense);
    AccumulateFinance(nCategory, nIncome, nExpense);
    // A human's record keeps the detailed books and moves the balance itself.
    if (CSaveGame* pHuman = Root() ? Root()->GetSaveGameForClub(&m_Club) : nullptr)
        pHuman->AddFinanceTransaction(nCategory, nIncome, nExpense, dwItem, static_cast<uint16_t>(dwExtra));
    if (IsDebugLogOn())
        DebugLog(9, "[CClubDatabase::AddFinanceTransaction] %s category %d +%d -%d item %u extra %u",
                 m_Club.m_szShortName, nCategory, nIncome, nExpense, dwItem, dwExtra);
}

// The exponent falls evenly from entry to entry, so each entry is about 8.5 per cent above the one
// before. Entry 64 has the exponent 35 / 70 = 0.5 and comes to about 1.73 million; entry 0 is
// about 9,400.
void CClubBooks::BuildClubMoneyScale()
{
    for (int k = 0; k < kMoneyScaleEntries; ++k)
        g_anClubMoneyScale[k] =
            static_cast<int32_t>(std::lround(30000000.0 * std::pow(100000.0 / 30000000.0, (99.0 - k) / 70.0)));
    g_bClubMoneyScaleBuilt = true;
}

int32_t CClubBooks::GetMoneyScaleEntry(int nIndex)
{
    // The game builds the scale at its start; tools that run the world
    // without the game's start get it on first use.
    if (!g_bClubMoneyScaleBuilt)
        BuildClubMoneyScale();
    return g_anClubMoneyScale[std::clamp(nIndex, 0, kMoneyScaleEntries - 1)];
}

int32_t CClubBooks::GetMinimumBalance() const
{
    // Without a country its level counts as 0, but the sum is still divided by three. Example:
    // levels of 60, 70 and 65 give 195 / 3 = 65, which is entry 64 of the scale, about 1.73
    // million before rounding.
    const int nCountryLevel = m_Club.m_pCountry ? m_Club.m_pCountry->GetLevel() : 0;
    // The index is kept on the scale: a club whose figures add up to 0 takes
    // the first entry, one above 100 the last.
    const int nIndex = (nCountryLevel + m_Club.m_bySupportLevel + m_Club.m_byReputation) / 3;
    return CDatabaseHandler::RoundMoneyValue(GetMoneyScaleEntry(std::clamp(nIndex, 1, kMoneyScaleEntries) - 1));
}

int32_t CClubBooks::GetTotalStaffWages() const
{
    int64_t nTotal = 0;
    // The staff list holds identifiers in place of pointers, so its values must be looked up and
    // not dereferenced. An identifier the root does not find adds nothing. The wages are yearly
    // figures; the finance run pays a twelfth of them.
    for (const void* pValue : m_Club.m_lstStaff.Items<void>()) {
        const auto idStaff = static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pValue));
        if (const CStaffDatabase* pStaff = Root() ? Root()->GetStaffFromID(idStaff) : nullptr)
            nTotal += pStaff->m_dwWage;
    }
    return ClampMoney(nTotal);
}

// ---- rates and the bank ----

int CClubBooks::GetRatingBand() const
{
    // Ten points of rating to a band: 57 is band 5. The cap keeps ratings of 100 and more inside
    // the ten-entry tables.
    return std::min(m_Club.GetClubRating() / 10, 9);
}

// An index of 675 gives 6, not 6.75, and a club without a country gets 600 / 100 = 6.
double CClubBooks::GetBaseInterestRate() const
{
    // The country's economy index is its base rate in hundredths of a per
    // cent; the bank works with whole per cents.
    // NOLINTNEXTLINE(bugprone-integer-division): whole per cents
    return (m_Club.m_pCountry ? m_Club.m_pCountry->GetEconomyIndex() : kDefaultInterestFigure) / 100;
}

// The same sum from the country's previous index, for interest on a month that has already ended.
double CClubBooks::GetClosedMonthBaseInterestRate() const
{
    // NOLINTNEXTLINE(bugprone-integer-division): whole per cents
    return (m_Club.m_pCountry ? m_Club.m_pCountry->GetPreviousEconomyIndex() : kDefaultInterestFigure) / 100;
}

// In per cent a year: a base of 6 and band 5's margin of 7.5 make 13.5. The overdraft rates are
// built on this one, so they come to 15.5 within the limit and 17.5 beyond it.
double CClubBooks::GetLoanInterestRate() const
{
    return GetBaseInterestRate() + kRateMargin[GetRatingBand()];
}

double CClubBooks::GetOverdraftInterestRate() const
{
    return GetLoanInterestRate() + 2.0;
}

double CClubBooks::GetExcessOverdraftInterestRate() const
{
    return GetLoanInterestRate() + 4.0;
}

// The bank lends the financial stability, as a percentage, of the ground's worth, less the loan
// already held. Example: totals of 1,000,000 and 500,000 make a worth of 2,000,000; at 60 per cent
// that is 1,200,000, and with a loan of 300,000 there remain 900,000. A club without a ground gets
// 0. Either pointer may be null.
int32_t CClubBooks::GetAvailableLoan(double* pdRate, int32_t* pnTerm) const
{
    if (pdRate)
        *pdRate = GetLoanInterestRate();
    if (pnTerm)
        *pnTerm = kLoanTerms[GetRatingBand()];
    const int64_t nWorth =
        m_Club.m_pGround ? static_cast<int64_t>(m_Club.m_pGround->GetTotal(0)) + 2LL * m_Club.m_pGround->GetTotal(1)
                         : 0;
    return ClampMoney(std::max<int64_t>(0, nWorth * m_Club.m_byFinancialStability / 100 - m_Club.m_nLoan));
}

// The rate is a fraction here, while GetLoanInterestRate answers per cents. It is charged once on
// the whole amount, however many payments there are: 1,000 at 0.135 comes to 1,135.
double CClubBooks::GetLoanTotal(double dAmount, double dRate, int /*nPayments*/)
{
    return dAmount * (1.0 + dRate);
}

// Equal parts of the total: 1,135 over 10 payments is 113.5 each. No payments give 0 rather than a
// division by zero.
double CClubBooks::GetLoanRepayment(double dAmount, double dRate, int nPayments)
{
    return nPayments > 0 ? GetLoanTotal(dAmount, dRate, nPayments) / nPayments : 0.0;
}

// What the band's limit leaves after the overdraft already agreed: band 5 with 400,000 agreed
// leaves 600,000. Either pointer may be null.
int32_t CClubBooks::GetAvailableOverdraft(double* pdRate, double* pdExcessRate) const
{
    if (pdRate)
        *pdRate = GetOverdraftInterestRate();
    if (pdExcessRate)
        *pdExcessRate = GetExcessOverdraftInterestRate();
    // The overdraft figure is kept as a negative limit.
    return ClampMoney(std::max<int64_t>(0, kOverdraftLimits[GetRatingBand()] - std::llabs(m_Club.m_nOverdraft)));
}

// ---- payments between clubs ----

namespace {

// The readable form of a stored payment. The record's bytes are, low byte first, the amount (0-3),
// the item (4-7), the other club (8-9) and the year (10-11), then the month (12) and the kind
// (13).
struct FUTUREPAYMENT {
    int32_t nAmount;
    uint32_t dwItem;
    ID_CLUB idOther;
    uint16_t wYear;
    uint8_t byMonth;
    uint8_t byKind;
};

// The counterpart of the packing in AddFuturePayment; a change to the layout must be made in both,
// and it also changes what ReadPaymentLists expects from the stream.
FUTUREPAYMENT DecodeFuturePayment(const CLUBFUTUREPAYMENT& record)
{
    const uint8_t* p = record.abyData;
    auto u32 = [p](int n) {
        // The top byte is made unsigned before its shift, since 128 or more moved up by 24 bits
        // does not fit a signed int.
        return static_cast<uint32_t>(p[n] | p[n + 1] << 8 | p[n + 2] << 16 | static_cast<uint32_t>(p[n + 3]) << 24);
    };
    return {static_cast<int32_t>(u32(0)),
            u32(4),
            static_cast<ID_CLUB>(p[8] | p[9] << 8),
            static_cast<uint16_t>(p[10] | p[11] << 8),
            p[12],
            p[13]};
}

// The day of the month plays no part. The year and month must match exactly, so a payment from a
// month gone by is not due.
bool IsDue(const FUTUREPAYMENT& payment, const CDate& today)
{
    return payment.wYear == today.GetYear() && payment.byMonth == today.GetMonth();
}

}  // namespace

void CClubBooks::AddFuturePayment(int32_t nAmount, uint32_t dwItem, ID_CLUB idOther, const CDate& due, uint8_t byKind)
{
    auto* p = new CLUBFUTUREPAYMENT;
    uint8_t* d = p->abyData;
    for (int i = 0; i < 4; ++i) {
        d[i] = static_cast<uint8_t>(static_cast<uint32_t>(nAmount) >> (8 * i));
        d[4 + i] = static_cast<uint8_t>(dwItem >> (8 * i));
    }
    d[8] = static_cast<uint8_t>(idOther);
    d[9] = static_cast<uint8_t>(idOther >> 8);
    d[10] = static_cast<uint8_t>(due.GetYear());
    d[11] = static_cast<uint8_t>(due.GetYear() >> 8);
    d[12] = static_cast<uint8_t>(due.GetMonth());
    d[13] = byKind;
    m_Club.m_lstFuturePayments.AddTail(p);
    ++m_Club.m_nFuturePaymentCount;
    // The other club keeps a copy to know what it will receive.
    if (CClubDatabase* pOther = Root() ? Root()->GetClubFromID(idOther) : nullptr) {
        // In the copy the other club is the payer, this club, so each side's record names its
        // counterpart. The two records are separate objects, and each club deletes its own.
        auto* pCopy = new CLUBFUTUREPAYMENT(*p);
        pCopy->abyData[8] = static_cast<uint8_t>(m_Club.m_wClubId);
        pCopy->abyData[9] = static_cast<uint8_t>(m_Club.m_wClubId >> 8);
        pOther->m_lstPaymentReceipts.AddTail(pCopy);
    }
}

// Pays what is due this month and books the same amount as the other club's income. The records
// stay in the list, so a second call in the same month would pay again; DoFinance calls
// RemoveDuePayments later in its run.
void CClubBooks::DoFuturePaymentsToOtherClubs()
{
    const CDate today = Root() ? Root()->GetGameDate() : CDate();
    for (const CLUBFUTUREPAYMENT* pRecord : m_Club.m_lstFuturePayments.Items<CLUBFUTUREPAYMENT>()) {
        const FUTUREPAYMENT payment = DecodeFuturePayment(*pRecord);
        if (!IsDue(payment, today))
            continue;
        // An unknown kind is logged but still paid, under category 0.
        int nCategory = 0;
        if (payment.byKind < 4)
            nCategory = kFuturePaymentCategories[payment.byKind];
        else
            DebugLog(1, "[CClubDatabase::DoFuturePaymentsToOtherClubs] Unknown type of payment to other club!");
        AddFinanceTransaction(nCategory, 0, payment.nAmount, payment.dwItem, payment.idOther);
        if (CClubDatabase* pOther = Root() ? Root()->GetClubFromID(payment.idOther) : nullptr)
            pOther->AddFinanceTransaction(nCategory, payment.nAmount, 0, payment.dwItem, m_Club.m_wClubId);
    }
}

// Matches the kind, month and year exactly, over what the club owes or, with bReceipts, over the
// copies of what it is owed.
int64_t CClubBooks::GetFuturePaymentsDue(int nKind, int nMonth, int nYear, bool bReceipts) const
{
    int64_t nTotal = 0;
    for (const CLUBFUTUREPAYMENT* pRecord :
         (bReceipts ? m_Club.m_lstPaymentReceipts : m_Club.m_lstFuturePayments).Items<CLUBFUTUREPAYMENT>()) {
        const FUTUREPAYMENT payment = DecodeFuturePayment(*pRecord);
        if (payment.byKind == nKind && payment.byMonth == nMonth && payment.wYear == nYear)
            nTotal += payment.nAmount;
    }
    return nTotal;
}

// Drops this month's entries from both lists without booking anything, so it must come after the
// payments have been made. A receipt is dropped here by the receiving club's own run, while its
// money arrives in the payer's run.
void CClubBooks::RemoveDuePayments()
{
    const CDate today = Root() ? Root()->GetGameDate() : CDate();
    for (CXList* pList : {&m_Club.m_lstFuturePayments, &m_Club.m_lstPaymentReceipts})
        for (LPXLISTNODE pNode = pList->GetHead(); pNode;) {
            LPXLISTNODE pCurrent = pNode;
            // The next node is taken first, because the current one may be removed below.
            pNode = pNode->pNext;
            auto* pRecord = static_cast<CLUBFUTUREPAYMENT*>(pCurrent->pData);
            if (IsDue(DecodeFuturePayment(*pRecord), today)) {
                pList->Remove(pCurrent);
                delete pRecord;
            }
        }
    m_Club.m_nFuturePaymentCount = m_Club.m_lstFuturePayments.GetCount();
}

void CClubBooks::AddScoutPlayerQuery(ID_STAFF idScout, int32_t nCost)
{
    auto* pQuery = new CLUBSCOUTQUERY;
    pQuery->idStaff = idScout;
    // A negative cost is kept as 0, so a query cannot bring the club money when DoFinance bills
    // it.
    pQuery->dwField = static_cast<uint32_t>(std::max<int32_t>(nCost, 0));
    pQuery->pStaff = Root() ? Root()->GetStaffFromID(idScout) : nullptr;
    m_Club.m_lstScoutQueries.AddTail(pQuery);
    m_Club.m_wScoutQueryCount = static_cast<uint16_t>(m_Club.m_lstScoutQueries.GetCount());
}

// ---- the finance run ----

void CClubBooks::AddPendingPayment(CPlayerDatabase* pPlayer, int32_t nAmount, uint8_t byKind)
{
    if (!pPlayer)
        return;
    auto* pPayment = new CLUBPENDINGPAYMENT;
    pPayment->idPlayer = pPlayer->m_idPerson;
    // The two fields are the amount and the kind, in the order DoFinance reads them back.
    pPayment->adwFields[0] = static_cast<uint32_t>(nAmount);
    pPayment->adwFields[1] = byKind;
    pPayment->pPlayer = pPlayer;
    m_Club.m_lstPendingPayments.AddTail(pPayment);
    ++m_Club.m_nPendingPaymentCount;
}

// The club's monthly run, and its order matters. Payments are made before the due ones are
// removed, the overdraft may lapse before interest is worked out, and everything is booked before
// a computer club's accumulators are banked. Running it twice in a month would charge wages and
// instalments twice.
void CClubBooks::DoFinance()
{
    DoFuturePaymentsToOtherClubs();

    // Loan instalments.
    if (m_Club.m_byInstalmentsLeft > 0) {
        AddFinanceTransaction(FINANCE_LOAN_REPAYMENT, 0, m_Club.m_nLoanInstalment);
        m_Club.m_nLoanRepaid = ClampMoney(static_cast<int64_t>(m_Club.m_nLoanRepaid) + m_Club.m_nLoanInstalment);
        // The last instalment clears the whole loan. Until then m_nLoan keeps the full amount, so
        // paying instalments does not yet raise what GetAvailableLoan offers.
        if (--m_Club.m_byInstalmentsLeft == 0) {
            m_Club.m_nLoanInstalment = 0;
            m_Club.m_nLoanRepaid = 0;
            m_Club.m_nLoan = 0;
        }
    }

    // Work in progress on an owned ground is paid month by month.
    if (m_Club.m_byGroundOwnership != 0 && m_Club.m_pGround)
        for (const CComponentDatabase* p : m_Club.m_pGround->GetComponents().Items<CComponentDatabase>())
            if (p->IsUnderConstruction() && !p->IsDemolished() && p->GetMainType() < 3)
                AddFinanceTransaction(FINANCE_FIRST_GROUND_WORK + p->GetMainType(), 0,
                                      static_cast<int32_t>(std::min<uint32_t>(p->GetMaintenanceCost(), INT32_MAX)),
                                      p->GetID());

    // Wages are yearly figures paid a twelfth a month. A player loaned out
    // is paid by the club that has him.
    EXPENSERUN run;
    // Read once for the whole run, so all its expenses take the same path.
    run.bWatched = IsFinanceWatched();
    m_Club.PrefetchSquad(CClubDatabase::SquadLines::Careers);
    for (CPlayerDatabase* pPlayer : m_Club.m_lstPlayers.Items<CPlayerDatabase>())
        if (pPlayer->m_byTransferState != PLAYER_TRANSFER_ON_LOAN) {
            // Whole-number division: a yearly wage of 100,000 pays 8,333 a month and the remainder
            // is dropped. The contract clauses are booked through the same run.
            BookExpense(run, FINANCE_PLAYER_WAGES, static_cast<int32_t>(pPlayer->m_Contract.dwYearlyWage / 12),
                        pPlayer->m_idPerson);
            CContractClauses(m_Club).PayContractClauses(*pPlayer, run);
        }
    for (const CPlayerDatabase* pPlayer : m_Club.m_lstLoanIns.Items<CPlayerDatabase>())
        if (pPlayer->m_wLoanClubId == m_Club.m_wClubId)
            BookExpense(run, FINANCE_PLAYER_WAGES, static_cast<int32_t>(pPlayer->m_Contract.dwYearlyWage / 12),
                        pPlayer->m_idPerson);
    for (const CYouthDatabase* pYouth : m_Club.m_lstYouths.Items<CYouthDatabase>())
        BookExpense(run, FINANCE_YOUTH_WAGES, static_cast<int32_t>(pYouth->m_dwYearlyWage / 12), pYouth->m_idPerson);
    for (const void* pValue : m_Club.m_lstStaff.Items<void>()) {
        const auto idStaff = static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pValue));
        const CStaffDatabase* pStaff = Root() ? Root()->GetStaffFromID(idStaff) : nullptr;
        // The kind is added to the first staff category, so one outside the range would land in a
        // category that is not a staff wage.
        if (pStaff && pStaff->m_byKind < CLUB_STAFF_KINDS)
            BookExpense(run, FINANCE_FIRST_STAFF_WAGES + pStaff->m_byKind, static_cast<int32_t>(pStaff->m_dwWage / 12),
                        idStaff);
    }
    // Brings the summed wages into the accumulators before the later bookings and before a
    // computer club's books are closed.
    CloseExpenses(run);

    // The overdraft lapses when its runs are used up.
    if (m_Club.m_byOverdraftActive) {
        // The test keeps an unsigned count of 0 from wrapping round; an active overdraft with no
        // runs left lapses at once. Once lapsed, the limit is 0, and the interest below treats a
        // human club's whole debt as excess.
        if (m_Club.m_byOverdraftRunsLeft > 0)
            --m_Club.m_byOverdraftRunsLeft;
        if (m_Club.m_byOverdraftRunsLeft == 0) {
            m_Club.m_byOverdraftActive = 0;
            m_Club.m_nOverdraft = 0;
        }
    }

    // Safe to drop now: this month's payments were booked at the start of the run.
    RemoveDuePayments();

    // Compensation owed to players, then the scouts' bills.
    for (CLUBPENDINGPAYMENT* pPayment : m_Club.m_lstPendingPayments.Items<CLUBPENDINGPAYMENT>()) {
        const auto nAmount = static_cast<int32_t>(pPayment->adwFields[0]);
        const int nKind = static_cast<int>(pPayment->adwFields[1] & 0xFF);
        int nCategory = 0;
        // Kind 1 is a known kind booked under category 0; other unknown kinds are logged and go
        // there too.
        if (nKind == 0)
            nCategory = FINANCE_COMPENSATION;
        else if (nKind != 1)
            DebugLog(1, "[CClubDatabase::DoFinance] Unknown type of compensation payment to player!");
        AddFinanceTransaction(nCategory, 0, nAmount, pPayment->idPlayer);
        delete pPayment;
    }
    // The loop has deleted the payments, so the list must be emptied before anything walks it
    // again.
    m_Club.m_lstPendingPayments.RemoveAll();
    m_Club.m_nPendingPaymentCount = 0;
    for (CLUBSCOUTQUERY* pQuery : m_Club.m_lstScoutQueries.Items<CLUBSCOUTQUERY>()) {
        AddFinanceTransaction(FINANCE_SCOUTING, 0, static_cast<int32_t>(pQuery->dwField), pQuery->idStaff);
        delete pQuery;
    }
    m_Club.m_lstScoutQueries.RemoveAll();
    m_Club.m_wScoutQueryCount = 0;

    // A human club's bank pays or charges the month's interest, at the rates
    // that held over the month (each is the base rate and a margin).
    const bool bHumanClub = Root() && Root()->GetSaveGameForClub(&m_Club);
    if (bHumanClub) {
        // Turns a yearly rate in per cent into a monthly fraction: 100 x 12.
        constexpr double kMonthShare = 1.0 / 1200.0;
        // Swaps the current base rate for the closed month's inside rates that already hold a
        // margin. If the base rose from 6 to 7, the shift is -1, and band 5's overdraft rate is
        // 16.5 - 1 = 15.5.
        const double dShift = GetClosedMonthBaseInterestRate() - GetBaseInterestRate();
        const int64_t nBalance = m_Club.m_nBankBalance;
        const int64_t nLimit = std::llabs(m_Club.m_nOverdraft);
        const double dOverdraftRate = GetOverdraftInterestRate() + dShift;
        // Only the part beyond the limit bears the higher rate. Example: a balance of -150,000
        // with a limit of 100,000, at 17.5 and 15.5 per cent, costs 729 on the 50,000 beyond and
        // 1,291 on the rest, 2,020 in all. Each part is cut to whole money before they are added.
        if (nBalance < -nLimit)
            AddFinanceTransaction(FINANCE_OVERDRAFT_CHARGES, 0,
                                  ClampMoney(static_cast<int64_t>((GetExcessOverdraftInterestRate() + dShift) *
                                                                  kMonthShare * (-nBalance - nLimit)) +
                                             static_cast<int64_t>(dOverdraftRate * kMonthShare * nLimit)));
        else if (nBalance < 0)
            AddFinanceTransaction(FINANCE_OVERDRAFT_CHARGES, 0,
                                  ClampMoney(static_cast<int64_t>(dOverdraftRate * kMonthShare * -nBalance)));
        else
            AddFinanceTransaction(
                FINANCE_INTEREST_RECEIVED,
                ClampMoney(static_cast<int64_t>(GetClosedMonthBaseInterestRate() * kMonthShare * nBalance)), 0);
    }

    // The manager's contract holds a yearly wage: a twelfth of it each month.
    if (const CManagerDatabase* pManager = m_Club.GetManager())
        AddFinanceTransaction(FINANCE_MANAGER_WAGES, 0, static_cast<int32_t>(pManager->m_Contract.dwWage / 12),
                              pManager->m_idManager);

    // A computer club's books close into the bank balance; the board watches
    // whether the month made or lost money, and whether the club is in the
    // red. A human's record has moved the balance already and closes his
    // books with his finance month.
    const bool bHuman = Root() && Root()->GetSaveGameForClub(&m_Club);
    if (!bHuman) {
        // Income and expense are told apart by each group's net figure, so a group that took 500
        // and spent 300 counts as 200 income. This has to be read before the banking below sets
        // the groups to zero.
        int64_t nIncome = 0, nExpense = 0;
        for (int32_t nAccumulator : m_Club.m_anFinanceAccumulators) {
            if (nAccumulator > 0)
                nIncome += nAccumulator;
            else
                nExpense -= nAccumulator;
        }
        BankFinanceAccumulators();
        // A month that breaks even reports neither a gain nor a loss.
        if (nExpense < nIncome)
            m_Club.UpdateFinancialStability(2);
        else if (nExpense > nIncome)
            m_Club.UpdateFinancialStability(4);
    }
    // The overdraft is kept as a negative limit: the club is in trouble
    // once its money, savings counted, is below what the bank agreed.
    m_Club.UpdateFinancialStability(
        std::llabs(static_cast<int64_t>(m_Club.m_nOverdraft)) + m_Club.GetTotalFunds() < 0 ? 3 : 1);
    if (!bHuman) {
        std::fill(std::begin(m_Club.m_anFinanceAccumulators), std::end(m_Club.m_anFinanceAccumulators), 0);
        m_Club.m_nPreviousBalance = m_Club.m_nBankBalance;
    }
}

// ---- the gate ----

int CClubBooks::GetStandardTicketPrices(int nTicketType) const
{
    if (nTicketType < 0 || nTicketType > 3) {
        DebugLog(1, "[CClubDatabase::GetStandardTicketPrices] Unknown TICKET_? Type!");
        return 0;
    }
    // Support levels under 10 price as 10-19, levels of 110 and more as 100.
    const int nBand = std::clamp(m_Club.m_bySupportLevel / 10, 1, 10);
    // The price is cut to a whole number: support 57 is band 5 with factor 0.75, so a cup ticket
    // is 22 x 0.75 = 16.5, sold at 16, and a league ticket is 15.
    return static_cast<int>(kTicketBase[nTicketType] * kTicketFactor[nBand - 1]);
}

float CClubBooks::GetAttendanceFactor(const CClubDatabase* pOpponent, int nMatchType) const
{
    return GetAttendanceFactor(pOpponent, nMatchType, m_Club.m_nFanConfidence);
}

// The fan confidence is a parameter so that projections can pass a future one. Example: 20 clubs,
// fourth place and confidence 70 give 10 - 4 + 70 = 76; a cup match makes it 81, and the factor is
// 0.82. It does not fall below 0.10 but can pass 1, so callers cap the crowd at the capacity.
float CClubBooks::GetAttendanceFactor(const CClubDatabase* pOpponent, int nMatchType, int nFanConfidence) const
{
    const int nClubs = m_Club.m_pDivision ? m_Club.m_pDivision->GetClubCount() : 0;
    int nFactor = nClubs / 2 - m_Club.m_byLeaguePosition + nFanConfidence;
    if (pOpponent && m_Club.IsNearClub(pOpponent, 5))
        nFactor += 5;
    if (nMatchType == 1 || nMatchType == 2)
        nFactor += 5;
    return static_cast<float>(std::max(nFactor + 1, 10)) * 0.01f;
}

// The season's average crowd once there is one. Before that an estimate: 30,000 seats with support
// 60 and reputation 50 give 55 per cent, 16,500.
int CClubBooks::GetAttendanceCapacity() const
{
    if (m_Club.m_SeasonAttendance.nAverage > 0)
        return m_Club.m_SeasonAttendance.nAverage;
    const int nCapacity = m_Club.m_pGround ? m_Club.m_pGround->GetCapacity() : 0;
    return static_cast<int>(static_cast<int64_t>(nCapacity) * ((m_Club.m_bySupportLevel + m_Club.m_byReputation) / 2) /
                            100);
}

namespace {

// Answers at least 1, so a crowd is drawn even for a club without a ground.
int GroundCapacityForGate(const CClubDatabase& club, const CGroundDatabase* pGround)
{
    const int nCapacity = pGround ? pGround->GetCapacity() : 0;
    if (nCapacity < 1) {
        DebugLog(1, "[CClubDatabase::GetMatchAttendance] %s has no Seating Capacity assuming 10000", club.GetName());
        return kNoSeatsCapacity;
    }
    return nCapacity;
}

}  // namespace

// Settles a home match's crowd. A human club's comes from his own record and is capped at the
// capacity; a computer club's is drawn here and its gate booked at once. Call it once a match,
// since each call notes the attendance again and books a computer club's money again.
int CClubBooks::GetMatchAttendance(CClubDatabase* pOpponent, int nMatchType, int32_t* pnReceipts,
                                   STANDATTENDANCE* pStands)
{
    const int nCapacity = GroundCapacityForGate(m_Club, m_Club.m_pGround);
    if (CSaveGame* pHuman = Root() ? Root()->GetSaveGameForClub(&m_Club) : nullptr) {
        const int nAttendance =
            std::min(pHuman->GetMatchAttendance(pOpponent, nMatchType, pnReceipts, pStands), nCapacity);
        m_Club.NoteMatchAttendance(nAttendance, pOpponent);
        if (s_pFinanceObserver)
            s_pFinanceObserver->OnGate(m_Club, nMatchType, nAttendance, nCapacity);
        return nAttendance;
    }
    // A ground of fewer than 50 seats has no spread to draw from.
    const int nSpread = static_cast<int>(0.02 * nCapacity);
    // A ground of 30,000 has a spread of 600, so the draw lies between -300 and 299. Without the
    // test a spread of 0 would be a division by zero in the remainder.
    const int nDraw = nSpread >= 1 ? plat::rand() % nSpread - nSpread / 2 : 0;
    double dReceipts = 0.0;
    const int nAttendance =
        WorkOutComputerGate(pOpponent, nMatchType, m_Club.m_nFanConfidence, nDraw, nCapacity, dReceipts);
    BookGate(pOpponent, nMatchType, dReceipts);
    if (pnReceipts)
        *pnReceipts = ClampMoney(static_cast<int64_t>(dReceipts));
    m_Club.NoteMatchAttendance(nAttendance, pOpponent);
    if (s_pFinanceObserver)
        s_pFinanceObserver->OnGate(m_Club, nMatchType, nAttendance, nCapacity);
    return nAttendance;
}

// Changes nothing in the club, so projections can share it with the real gate by passing their own
// confidence and a draw of 0. Example: factor 0.5 on 30,000 seats with a draw of -100 is a crowd
// of 14,900; at a league ticket of 15 the receipts are 223,500.
int CClubBooks::WorkOutComputerGate(const CClubDatabase* pOpponent, int nMatchType, int nFanConfidence, int nDraw,
                                    int nCapacity, double& dReceipts) const
{
    const float fFactor = GetAttendanceFactor(pOpponent, nMatchType, nFanConfidence);
    const int nAttendance = std::clamp(nDraw + static_cast<int>(fFactor * static_cast<float>(nCapacity)), 0, nCapacity);
    // League matches sell the league ticket, cups the cup ticket, others the first.
    const int nTicket = nMatchType == 0 ? 1 : nMatchType == 1 || nMatchType == 2 ? 2 : 0;
    // A match type outside 0 to 3 still has a crowd but takes no money.
    dReceipts =
        nMatchType >= 0 && nMatchType <= 3 ? static_cast<double>(GetStandardTicketPrices(nTicket)) * nAttendance : 0.0;
    return nAttendance;
}

// Works out who gets what without booking it, so that the real gate and the projected visitor's
// share follow the same rules. Entries marked bVisitor belong to the away club. An unknown match
// type gives an empty list.
std::vector<CClubBooks::GATEBOOKING> CClubBooks::SplitGate(int nMatchType, double dReceipts)
{
    switch (nMatchType) {
    case 0:
        // The home club keeps the whole league gate and pays a tenth in costs: 223,500 taken,
        // 22,350 paid.
        return {{FINANCE_LEAGUE_GATE, ClampMoney(static_cast<int64_t>(dReceipts)), 0, false},
                {FINANCE_LEAGUE_COSTS, 0, ClampMoney(static_cast<int64_t>(0.1 * dReceipts)), false}};
    case 1:
    case 2: {
        // Of 300,000 the home club books 200,000 and pays 100,000 in costs, and the visitor gets
        // 100,000. The factor lies a little above a third, so that an exact third is not cut down
        // to one less.
        const auto nThird = ClampMoney(static_cast<int64_t>(dReceipts * 0.33333334));
        return {{FINANCE_CUP_GATE_HOME, ClampMoney(2LL * nThird), 0, false},
                {FINANCE_CUP_GATE_AWAY, nThird, 0, true},
                {FINANCE_CUP_GATE_COSTS, 0, nThird, false}};
    }
    case 3:
        return {{FINANCE_FRIENDLY_GATE_HOME, ClampMoney(static_cast<int64_t>(0.75 * dReceipts)), 0, false},
                {FINANCE_FRIENDLY_GATE_AWAY, ClampMoney(static_cast<int64_t>(0.25 * dReceipts)), 0, true}};
    default:
        return {};
    }
}

// Without an opponent the visitor's share goes to nobody; the home club's bookings stay the same.
// The visitor's booking carries the home club's identifier as its item.
void CClubBooks::BookGate(CClubDatabase* pOpponent, int nMatchType, double dReceipts)
{
    const std::vector<GATEBOOKING> bookings = SplitGate(nMatchType, dReceipts);
    if (bookings.empty())
        DebugLog(1, "[CClubDatabase::GetMatchAttendance] Unknown Match Type");
    for (const GATEBOOKING& booking : bookings)
        if (!booking.bVisitor)
            AddFinanceTransaction(booking.nCategory, booking.nIncome, booking.nExpense);
        else if (pOpponent)
            pOpponent->AddFinanceTransaction(booking.nCategory, booking.nIncome, booking.nExpense, m_Club.m_wClubId);
}

// Plays the gate through GetMatchAttendance with all its bookings, so it is called in place of
// that method, not after it. The result is cut down: 14,900 of 30,000 is 49.
int CClubBooks::GetMatchAttendanceAsPercentage(CClubDatabase* pOpponent, int nMatchType, int32_t* pnReceipts,
                                               int* pnAttendance, STANDATTENDANCE* pStands)
{
    const int nAttendance = GetMatchAttendance(pOpponent, nMatchType, pnReceipts, pStands);
    if (pnAttendance)
        *pnAttendance = nAttendance;
    // The same capacity the crowd was drawn from, so a ground without seats
    // never divides by zero.
    const int nCapacity =
        m_Club.m_pGround && m_Club.m_pGround->GetCapacity() >= 1 ? m_Club.m_pGround->GetCapacity() : kNoSeatsCapacity;
    return static_cast<int>(static_cast<int64_t>(nAttendance) * 100 / nCapacity);
}

// Each club's third of a neutral match, at this club's cup ticket price: 30,000 people at 16 make
// 480,000, a share of 160,000.
int32_t CClubBooks::GetNeutralGateShare(int nAttendance) const
{
    return ClampMoney(static_cast<int64_t>(static_cast<double>(GetStandardTicketPrices(2)) * nAttendance * 0.33333334));
}

int32_t CClubBooks::ProjectNeutralGate(const CDate& day, const CClubDatabase* pOpponent, int nMatchType,
                                       const CGroundDatabase& ground) const
{
    // Matches BookNeutralGate, which books nothing for a friendly.
    if (nMatchType == 3)
        return 0;
    // The ground's draw without its random spread, which evens out.
    const int nCapacity = ground.GetCapacity() >= 1 ? ground.GetCapacity() : kNoSeatsCapacity;
    const float fCrowd =
        GetAttendanceFactor(pOpponent, nMatchType, ProjectFanConfidence(day)) * static_cast<float>(nCapacity);
    // The attendance factor can pass 1, so the crowd is held to the seats.
    return GetNeutralGateShare(std::min(static_cast<int>(fCrowd), nCapacity));
}

// This club is the home side, and the answer is what its visitor would receive; nothing is booked.
// A human's gate is projected from his ticket prices, a computer club's with the draw at 0. A
// league match answers 0, as its split has no visitor's entry.
int32_t CClubBooks::ProjectVisitorGateShare(const CDate& day, const CClubDatabase* pVisitor, int nMatchType) const
{
    double dReceipts = 0.0;
    if (const CSaveGame* pHuman = Root() ? Root()->GetSaveGameForClub(&m_Club) : nullptr) {
        int32_t nReceipts = 0;
        CTicketPrices::Of(*pHuman).ProjectMatchGate(day, nMatchType, pVisitor, &nReceipts);
        dReceipts = nReceipts;
    } else
        WorkOutComputerGate(pVisitor, nMatchType, ProjectFanConfidence(day), 0,
                            GroundCapacityForGate(m_Club, m_Club.m_pGround), dReceipts);
    int32_t nShare = 0;
    for (const GATEBOOKING& booking : SplitGate(nMatchType, dReceipts))
        if (booking.bVisitor)
            nShare += booking.nIncome;
    return nShare;
}

// Plays the days from today to the given one in thought and answers the confidence the fans would
// then have. It gathers the home gates and league matches still to come before that day, then
// walks the calendar and applies each in its turn; the club itself is not changed.
int CClubBooks::ProjectFanConfidence(const CDate& day) const
{
    int nConfidence = m_Club.m_nFanConfidence;
    if (!Root())
        return nConfidence;
    const CDate today = Root()->GetGameDate();
    // Only a human's gate moves his fans (its prices have their say).
    std::vector<CDate> gates;
    if (Root()->GetSaveGameForClub(&m_Club))
        CMatchdaySales::Of(m_Club).ForEachHomeMatchToPlay([&](const CDate& date, const CClubDatabase*, int) {
            if (!(date < today) && date < day)
                gates.push_back(date);
        });
    std::vector<CDate> leagueMatches;
    if (m_Club.m_pDivision)
        for (const CDivisionFixturesDatabase* p : m_Club.m_pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
            if (!p->IsPlayed() && !(p->GetDate() < today) && p->GetDate() < day &&
                (p->GetHomeClubID() == m_Club.m_wClubId || p->GetAwayClubID() == m_Club.m_wClubId))
                leagueMatches.push_back(p->GetDate());
    // The walk below moves through each list once, forwards, so the dates must be in order. Dates
    // before today were left out above, as one of them would hold up everything behind it.
    std::sort(gates.begin(), gates.end());
    std::sort(leagueMatches.begin(), leagueMatches.end());
    // Counted up as the projected league matches pass, since the table's mood depends on the
    // number played.
    int nPlayed = m_Club.m_HomeRow.byPlayed + m_Club.m_AwayRow.byPlayed;
    auto gate = gates.begin();
    auto match = leagueMatches.begin();
    // A day's weekly work runs before its matches; today's is done.
    for (CDate date = today; !(day < date); date = CDate(date.GetValue(), 1)) {
        // Today's Monday is skipped, the given day's is not: from a Saturday to the Wednesday
        // after, the weekly step runs once.
        if (today < date && date.GetDayOfWeek() == kMonday)
            nConfidence = m_Club.GetWeeklyFanConfidence(nConfidence, m_Club.GetTableMood(nPlayed));
        for (; gate != gates.end() && *gate == date; ++gate)
            nConfidence = CClubDatabase::GetChangedFanConfidence(nConfidence, kHomeGateFanModifier);
        for (; match != leagueMatches.end() && *match == date; ++match)
            ++nPlayed;
    }
    return nConfidence;
}

void CClubBooks::BookNeutralGate(CClubDatabase* pOpponent, int nMatchType, int nAttendance)
{
    if (nMatchType == 3) {
        DebugLog(1, "[CGroundDatabase::GetMatchAttendance] Trying to Play a Friendly game at Neutral Venue");
        return;
    }
    // One share, worked out at this club's ticket price, is booked to both clubs, each with the
    // other as its item.
    const int32_t nGate = GetNeutralGateShare(nAttendance);
    AddFinanceTransaction(FINANCE_CUP_GATE_AWAY, nGate, 0, pOpponent ? pOpponent->m_wClubId : 0);
    if (pOpponent)
        pOpponent->AddFinanceTransaction(FINANCE_CUP_GATE_AWAY, nGate, 0, m_Club.m_wClubId);
}
