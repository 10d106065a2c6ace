// A club's money: finance categories and their groups, the monthly finance
// run, the gate of a home match with ticket prices, and the lowest balance a
// computer club is allowed.
#include "world/clubs/CClubDatabase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <cstdlib>

#include "common/DebugLog.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/CPlayerDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "platform/Random.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/humans/CSaveGame.h"

namespace {

// Leaf categories by group: the first and last category of each run.
struct CATEGORYRUN {
    // Both ends belong to the run, so {45, 46, 5} puts categories 45 and 46 in group 5.
    int nFirst;
    int nLast;
    // Index into m_anFinanceAccumulators. Group 0 is left for categories that no run holds,
    // because the lookup table uses 0 for "not assigned yet".
    int nGroup;
};

// Keep the runs in ascending order with the highest category in the last one: the lookup table in
// FindFinanceCategory takes its size from the last nLast. Categories 75 and 76 lie in no run and
// so count as group 0.
constexpr CATEGORYRUN kCategoryRuns[] = {
    {1, 8, 1},    {9, 17, 2},   {18, 37, 3},  {38, 44, 4},  {45, 46, 5},  {47, 49, 6},   {50, 52, 7},
    {53, 54, 8},  {55, 57, 9},  {58, 74, 10}, {77, 79, 11}, {80, 86, 12}, {87, 95, 13}, {96, 102, 14},
};

// Categories 9 to 17 share group 2, so a club's whole wage bill lands in one accumulator.
constexpr int kCategoryPlayerWages = 9;
constexpr int kCategoryYouthWages = 10;
// Staff wages run upwards from here: DoFinance adds the staff member's kind to this number.
constexpr int kCategoryFirstStaffWages = 11;
constexpr int kCategoryManagerWages = 17;
constexpr int kCategoryLeagueGate = 5;
constexpr int kCategoryLeagueCosts = 6;
constexpr int kCategoryCupGateHome = 1;
constexpr int kCategoryCupGateAway = 2;
constexpr int kCategoryCupGateCosts = 3;
constexpr int kCategoryFriendlyGateHome = 7;
constexpr int kCategoryFriendlyGateAway = 8;
constexpr int kCategoryCompensation = 79;
constexpr int kCategoryLoanRepayment = 82;
constexpr int kCategoryScouting = 95;
constexpr int kCategoryInterestReceived = 80;
constexpr int kCategoryOverdraftInterest = 84;
// The main type of a component, 0 to 2, is added to this, giving 47 to 49, which is exactly the
// run of group 6.
constexpr int kFirstWorkCategory = 47;
// Future payments by kind: 0 to 3.
constexpr int kFuturePaymentCategories[4] = {91, 89, 87, 90};

// Rates over the base rate and the bank's limits by rating band.
constexpr double kRateMargin[10] = {9.5, 9.5, 9.0, 8.5, 8.0, 7.5, 7.25, 7.0, 6.95, 6.9};
// Indexed by GetRatingBand, as are the tables before and after it, so each must keep ten entries
// for bands 0 to 9.
constexpr int32_t kLoanTerms[10] = {0, 100, 200, 300, 500, 1000, 2000, 4000, 5000, 10000};
constexpr int32_t kOverdraftLimits[10] = {50000,   100000,  200000,  250000,  500000,
                                          1000000, 2500000, 5000000, 8000000, 10000000};
// A club without a country lends at the middle of the countries' range.
constexpr int kDefaultInterestFigure = 600;

constexpr int kMoneyScaleEntries = 100;
// Stands in for the capacity of a missing ground or one without seats, both when the crowd is
// drawn and when it is turned into a percentage.
constexpr int kNoSeatsCapacity = 10000;
// Value of the third byte of m_abyLatitude for a club whose place on the map is not known;
// IsNearClub then answers false.
constexpr uint8_t kNoPosition = 4;

// Indexed by ticket type. GetMatchAttendance uses 1 for league matches, 2 for cups and 0 for the
// rest.
const float kTicketBase[4] = {18.0f, 20.0f, 22.0f, 22.0f};
// By support level / 10, from 1 to 10.
const float kTicketFactor[10] = {0.30f, 0.45f, 0.50f, 0.60f, 0.75f, 0.80f, 0.85f, 0.90f, 0.95f, 1.00f};

// Sums are made in 64 bits and brought back through here, so a figure beyond the 32-bit range
// sticks at the limit and does not wrap round to the other sign.
int32_t ClampMoney(int64_t n)
{
    return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

// The money scale: entry k is 30 million x (1/300)^((99 - k) / 70), so that
// entry 29 is 100,000 and entry 99 is 30 million.
int32_t g_anClubMoneyScale[kMoneyScaleEntries] = {};
// Set once the scale is filled; until then each entry reads 0, so the scale has to be read through
// GetMoneyScaleEntry.
bool g_bClubMoneyScaleBuilt = false;

// Turns a position's first two bytes, degrees and minutes, into minutes: 51 and 30 give 3090. The
// third byte, the half of the globe, is left to the caller.
int Minutes(const uint8_t* p)
{
    return p[0] * 60 + p[1];
}

// Whether an observer, a human's record or the log hears of a transaction.
inline bool Watched()
{
    // One human anywhere in the world makes the transactions of all clubs watched, not just those
    // of his own club. The handler may be null, which counts as no humans.
    const CDatabaseHandler* pHandler = CClubDatabase::m_pDatabaseHandler;
    return CClubDatabase::s_pFinanceObserver || (pHandler && pHandler->HasHumans()) || IsDebugLogOn();
}

}  // namespace

// Gives the accumulator index for a category. Numbers below 0, above the last run or in a gap
// between runs give 0, so the result can be used as an index without a further check.
int CClubDatabase::FindFinanceCategory(int nCategory)
{
    // Every transaction asks: the runs are read once into a table by category.
    static constexpr auto kGroups = [] {
        // The table ends at category 102, the last one of the last run, and is worked out by the
        // compiler; a run reaching past that end would not compile.
        constexpr int kLast = kCategoryRuns[std::size(kCategoryRuns) - 1].nLast;
        std::array<uint8_t, kLast + 1> abyGroups{};
        for (const CATEGORYRUN& run : kCategoryRuns)
            for (int n = run.nFirst; n <= run.nLast; ++n)
                if (abyGroups[static_cast<size_t>(n)] == 0)  // the first run that holds it
                    abyGroups[static_cast<size_t>(n)] = static_cast<uint8_t>(run.nGroup);
        return abyGroups;
    }();
    return nCategory >= 0 && static_cast<size_t>(nCategory) < kGroups.size() ? kGroups[static_cast<size_t>(nCategory)]
                                                                             : 0;
}

CClubDatabase::FINANCEOBSERVER* CClubDatabase::s_pFinanceObserver = nullptr;

// Moves the sum of all groups into the bank balance and leaves the accumulators at 0, so a second
// call straight afterwards adds nothing. Anyone who needs the month's figures by group must read
// them first.
void CClubDatabase::BankFinanceAccumulators()
{
    // The observer is called before the loop because the accumulators still hold the month's
    // figures here.
    if (s_pFinanceObserver)
        s_pFinanceObserver->OnBanked(*this);
    // The groups are summed in 64 bits and clamped once at the end, so the result does not depend
    // on the order of the groups.
    int64_t nSum = 0;
    for (int32_t& nAccumulator : m_anFinanceAccumulators) {
        nSum += nAccumulator;
        nAccumulator = 0;
    }
    m_nBankBalance = ClampMoney(static_cast<int64_t>(m_nBankBalance) + nSum);
}

void CClubDatabase::AddFinanceTransaction(int nCategory, int32_t nIncome, int32_t nExpense, uint32_t dwItem,
                                          uint32_t dwExtra)
{
    // Millions a season, nearly all of them in a world without humans, with
    // nobody watching or logging: those only add to the accumulator, and the
    // rest goes out of line.
    BookFinance(Watched(), nCategory, nIncome, nExpense, dwItem, dwExtra);
}

bool CClubDatabase::IsFinanceWatched() const
{
    return Watched();
}

// Takes the watched state as an argument, so a caller booking many items can ask once and reuse
// the answer. Both branches end in AccumulateFinance; the watched one also tells the observer, the
// human's record and the log.
void CClubDatabase::BookFinance(bool bWatched, int nCategory, int32_t nIncome, int32_t nExpense, uint32_t dwItem,
                                uint32_t dwExtra)
{
    if (bWatched)
        return AddWatchedFinanceTransaction(nCategory, nIncome, nExpense, dwItem, dwExtra);
    AccumulateFinance(nCategory, nIncome, nExpense);
}

// Books one expense of a batch. Unwatched costs are only summed by group in the run and reach the
// accumulators in CloseExpenses; watched ones are booked one by one, since the listeners need each
// item with its category and id.
void CClubDatabase::BookExpense(EXPENSERUN& run, int nCategory, int32_t nExpense, uint32_t dwItem)
{
    if (run.bWatched)
        return AddWatchedFinanceTransaction(nCategory, 0, nExpense, dwItem, 0);
    const int nGroup = FindFinanceCategory(nCategory);
    // The order matters at the lower limit. With the accumulator already at the minimum, a cost of
    // 10 changes nothing and a refund of 10 then lifts it by 10; netting the two to 0 would lose
    // that lift.
    if (nExpense < 0) {
        // Money coming back raises the group: what is summed so far goes
        // first, then this in its turn.
        int32_t& nAccumulator = m_anFinanceAccumulators[nGroup];
        nAccumulator = ClampMoney(static_cast<int64_t>(nAccumulator) - run.anExpenses[nGroup]);
        run.anExpenses[nGroup] = 0;
        return AccumulateFinance(nCategory, 0, nExpense);
    }
    run.anExpenses[nGroup] += nExpense;
}

// Ends a batch begun with BookExpense. Until this has run, the accumulators lack the summed costs,
// and a run dropped without it loses them. Each sum is set back to 0, so closing twice takes
// nothing twice.
void CClubDatabase::CloseExpenses(EXPENSERUN& run)
{
    for (int nGroup = 0; nGroup < CLUB_FINANCE_GROUPS; ++nGroup)
        if (run.anExpenses[nGroup] != 0) {
            int32_t& nAccumulator = m_anFinanceAccumulators[nGroup];
            nAccumulator = ClampMoney(static_cast<int64_t>(nAccumulator) - run.anExpenses[nGroup]);
            run.anExpenses[nGroup] = 0;
        }
}

// The one place where a single transaction changes a group: income raises it, expense lowers it,
// so a group's figure is its net result since the last banking.
void CClubDatabase::AccumulateFinance(int nCategory, int32_t nIncome, int32_t nExpense)
{
    int32_t& nAccumulator = m_anFinanceAccumulators[FindFinanceCategory(nCategory)];
    nAccumulator = ClampMoney(static_cast<int64_t>(nAccumulator) + nIncome - nExpense);
}

// The accumulators are kept for a human's club too, alongside his own record. The extra value is
// cut to 16 bits for that record, which is wide enough for the club ids passed in this code.
void CClubDatabase::AddWatchedFinanceTransaction(int nCategory, int32_t nIncome, int32_t nExpense, uint32_t dwItem,
                                                 uint32_t dwExtra)
{
    if (s_pFinanceObserver)
        s_pFinanceObserver->OnTransaction(*this, nCategory, nIncome, nExpense);
    AccumulateFinance(nCategory, nIncome, nExpense);
    // A human's record keeps the detailed books and moves the balance itself.
    if (CSaveGame* pHuman = m_pDatabaseHandler ? m_pDatabaseHandler->GetSaveGameForClub(this) : nullptr)
        pHuman->AddFinanceTransaction(nCategory, nIncome, nExpense, dwItem, static_cast<uint16_t>(dwExtra));
    if (IsDebugLogOn())
        DebugLog(9, "[CClubDatabase::AddFinanceTransaction] %s category %d +%d -%d item %u extra %u", m_szShortName,
                 nCategory, nIncome, nExpense, dwItem, dwExtra);
}

// Each step up multiplies the figure by the same factor, so 70 steps make a factor of 300. Entry 0
// comes out at roughly 9,400.
void CClubDatabase::BuildClubMoneyScale()
{
    for (int k = 0; k < kMoneyScaleEntries; ++k)
        g_anClubMoneyScale[k] =
            static_cast<int32_t>(std::lround(30000000.0 * std::pow(100000.0 / 30000000.0, (99.0 - k) / 70.0)));
    g_bClubMoneyScaleBuilt = true;
}

int32_t CClubDatabase::GetMoneyScaleEntry(int nIndex)
{
    // The game builds the scale at its start; tools that run the world
    // without the game's start get it on first use.
    if (!g_bClubMoneyScaleBuilt)
        BuildClubMoneyScale();
    // An index outside 0 to 99 takes the nearest end of the scale.
    return g_anClubMoneyScale[std::clamp(nIndex, 0, kMoneyScaleEntries - 1)];
}

// Averages three figures and looks the result up on the money scale. Country level 20, support 40
// and reputation 30 give 90 / 3 = 30, so entry 29, which is 100,000 before rounding. Without a
// country its share is 0.
int32_t CClubDatabase::GetMinimumBalance() const
{
    const int nCountryLevel = m_pCountry ? m_pCountry->GetLevel() : 0;
    // The index is kept on the scale: a club whose figures add up to 0 takes
    // the first entry, one above 100 the last.
    const int nIndex = (nCountryLevel + m_bySupportLevel + m_byReputation) / 3;
    // The average is held to 1 to 100 and then lowered by one, because the scale's entries count
    // from 0.
    return CDatabaseHandler::RoundMoneyValue(GetMoneyScaleEntry(std::clamp(nIndex, 1, kMoneyScaleEntries) - 1));
}

// Adds up yearly wages; DoFinance pays a twelfth of each per month. Ids that no longer lead to a
// staff record are passed over.
int32_t CClubDatabase::GetTotalStaffWages() const
{
    int64_t nTotal = 0;
    for (const void* pValue : m_lstStaff.Items<void>()) {
        // The staff list holds the id itself in the pointer's place, so the value must be cast
        // back and never dereferenced.
        const auto idStaff = static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pValue));
        if (const CStaffDatabase* pStaff = m_pDatabaseHandler ? m_pDatabaseHandler->GetStaffFromID(idStaff) : nullptr)
            nTotal += pStaff->m_dwWage;
    }
    return ClampMoney(nTotal);
}

// ---- rates and the bank ----

int CClubDatabase::GetRatingBand() const
{
    // The result indexes the ten-entry rate and limit tables directly. A rating of 57 gives band
    // 5, and a rating of 100 is held at band 9 where the division alone would give 10.
    return std::min(GetClubRating() / 10, 9);
}

double CClubDatabase::GetBaseInterestRate() const
{
    // The country's economy index is its base rate in hundredths of a per
    // cent; the bank works with whole per cents.
    // NOLINTNEXTLINE(bugprone-integer-division): whole per cents
    return (m_pCountry ? m_pCountry->GetEconomyIndex() : kDefaultInterestFigure) / 100;
}

// Yearly rate in per cent. A base of 6 and band 4, with its margin of 8.0, give 14.0; the
// overdraft rates built on it are then 16.0 and 18.0.
double CClubDatabase::GetLoanInterestRate() const
{
    return GetBaseInterestRate() + kRateMargin[GetRatingBand()];
}

double CClubDatabase::GetOverdraftInterestRate() const
{
    return GetLoanInterestRate() + 2.0;
}

double CClubDatabase::GetExcessOverdraftInterestRate() const
{
    return GetLoanInterestRate() + 4.0;
}

// Lends against the ground: its first total plus twice its second, times the club's financial
// stability in per cent, less the loan already running. A worth of 5,000,000 at stability 60 with
// 1,000,000 borrowed leaves 2,000,000. Without a ground the answer is 0. Either output pointer may
// be null.
int32_t CClubDatabase::GetAvailableLoan(double* pdRate, int32_t* pnTerm) const
{
    if (pdRate)
        *pdRate = GetLoanInterestRate();
    if (pnTerm)
        *pnTerm = kLoanTerms[GetRatingBand()];
    const int64_t nWorth = m_pGround ? static_cast<int64_t>(m_pGround->GetTotal(0)) + 2LL * m_pGround->GetTotal(1) : 0;
    return ClampMoney(std::max<int64_t>(0, nWorth * m_byFinancialStability / 100 - m_nLoan));
}

// Interest is charged once on the whole amount, whatever the number of payments. The rate is a
// fraction here: 1,000 at 0.1 comes to 1,100.
double CClubDatabase::GetLoanTotal(double dAmount, double dRate, int /*nPayments*/)
{
    return dAmount * (1.0 + dRate);
}

// Splits the total into equal parts: 1,000 at 0.1 over 10 payments is 110 each. With no payments
// it returns 0 and avoids dividing by zero.
double CClubDatabase::GetLoanRepayment(double dAmount, double dRate, int nPayments)
{
    return nPayments > 0 ? GetLoanTotal(dAmount, dRate, nPayments) / nPayments : 0.0;
}

// Gives what is left of the band's limit: band 4 allows 500,000, so an overdraft figure of
// -200,000 leaves 300,000. It never falls below 0, even if the club's band has dropped since the
// overdraft was granted.
int32_t CClubDatabase::GetAvailableOverdraft(double* pdRate, double* pdExcessRate) const
{
    if (pdRate)
        *pdRate = GetOverdraftInterestRate();
    if (pdExcessRate)
        *pdExcessRate = GetExcessOverdraftInterestRate();
    // The overdraft figure is kept as a negative limit.
    return ClampMoney(std::max<int64_t>(0, kOverdraftLimits[GetRatingBand()] - std::llabs(m_nOverdraft)));
}

// ---- payments between clubs ----

namespace {

// Readable form of the packed 14-byte record. It is only made for reading; changes to it do not
// reach the list.
struct FUTUREPAYMENT {
    int32_t nAmount;
    uint32_t dwItem;
    ID_CLUB idOther;
    uint16_t wYear;
    uint8_t byMonth;
    uint8_t byKind;
};

// Unpacks the record, low byte first: amount in bytes 0 to 3, item in 4 to 7, club in 8 and 9,
// year in 10 and 11, month in 12, kind in 13. AddFuturePayment writes the same layout, so the two
// must change together.
FUTUREPAYMENT DecodeFuturePayment(const CLUBFUTUREPAYMENT& record)
{
    const uint8_t* p = record.abyData;
    // The top byte is made unsigned before the shift, as shifting it by 24 in a signed int could
    // run into the sign bit.
    auto u32 = [p](int n) { return static_cast<uint32_t>(p[n] | p[n + 1] << 8 | p[n + 2] << 16 | static_cast<uint32_t>(p[n + 3]) << 24); };
    return {static_cast<int32_t>(u32(0)), u32(4), static_cast<ID_CLUB>(p[8] | p[9] << 8),
            static_cast<uint16_t>(p[10] | p[11] << 8), p[12], p[13]};
}

// Only month and year are compared, since the record holds no day. A payment is therefore found by
// a finance run within its month and by no other.
bool IsDue(const FUTUREPAYMENT& payment, const CDate& today)
{
    return payment.wYear == today.GetYear() && payment.byMonth == today.GetMonth();
}

}  // namespace

// Queues a payment that this club will make in the month of the due date. No money moves now:
// DoFuturePaymentsToOtherClubs books it, and RemoveDuePayments drops it in the same finance run.
void CClubDatabase::AddFuturePayment(int32_t nAmount, uint32_t dwItem, ID_CLUB idOther, const CDate& due,
                                     uint8_t byKind)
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
    m_lstFuturePayments.AddTail(p);
    ++m_nFuturePaymentCount;
    // The other club keeps a copy to know what it will receive.
    if (CClubDatabase* pOther = m_pDatabaseHandler ? m_pDatabaseHandler->GetClubFromID(idOther) : nullptr) {
        // The receiver gets a record of its own with the club bytes changed to the payer's id.
        // Each list deletes its own records, so the two must not share one.
        auto* pCopy = new CLUBFUTUREPAYMENT(*p);
        pCopy->abyData[8] = static_cast<uint8_t>(m_wClubId);
        pCopy->abyData[9] = static_cast<uint8_t>(m_wClubId >> 8);
        pOther->m_lstPaymentReceipts.AddTail(pCopy);
    }
}

// Books both ends of each payment due this month: expense here, income at the other club. Receipts
// are never booked from the receiver's own list, so the money arrives once whichever club runs
// first. The records stay in place for RemoveDuePayments.
void CClubDatabase::DoFuturePaymentsToOtherClubs()
{
    const CDate today = m_pDatabaseHandler ? m_pDatabaseHandler->GetGameDate() : CDate();
    for (const CLUBFUTUREPAYMENT* pRecord : m_lstFuturePayments.Items<CLUBFUTUREPAYMENT>()) {
        const FUTUREPAYMENT payment = DecodeFuturePayment(*pRecord);
        if (!IsDue(payment, today))
            continue;
        // An unknown kind is still paid, under category 0, after the log entry.
        int nCategory = 0;
        if (payment.byKind < 4)
            nCategory = kFuturePaymentCategories[payment.byKind];
        else
            DebugLog(1, "[CClubDatabase::DoFuturePaymentsToOtherClubs] Unknown type of payment to other club!");
        AddFinanceTransaction(nCategory, 0, payment.nAmount, payment.dwItem, payment.idOther);
        if (CClubDatabase* pOther = m_pDatabaseHandler ? m_pDatabaseHandler->GetClubFromID(payment.idOther) : nullptr)
            pOther->AddFinanceTransaction(nCategory, payment.nAmount, 0, payment.dwItem, m_wClubId);
    }
}

// Sums the payments of one kind for one month, either those to be made or, with bReceipts, those
// to come in. It only reads the lists.
int64_t CClubDatabase::GetFuturePaymentsDue(int nKind, int nMonth, int nYear, bool bReceipts) const
{
    int64_t nTotal = 0;
    for (const CLUBFUTUREPAYMENT* pRecord :
         (bReceipts ? m_lstPaymentReceipts : m_lstFuturePayments).Items<CLUBFUTUREPAYMENT>()) {
        const FUTUREPAYMENT payment = DecodeFuturePayment(*pRecord);
        if (payment.byKind == nKind && payment.byMonth == nMonth && payment.wYear == nYear)
            nTotal += payment.nAmount;
    }
    return nTotal;
}

// Clears this month's entries from both lists. It must come after DoFuturePaymentsToOtherClubs in
// the run, or the payments would vanish unpaid.
void CClubDatabase::RemoveDuePayments()
{
    const CDate today = m_pDatabaseHandler ? m_pDatabaseHandler->GetGameDate() : CDate();
    for (CXList* pList : {&m_lstFuturePayments, &m_lstPaymentReceipts})
        for (LPXLISTNODE pNode = pList->GetHead(); pNode;) {
            LPXLISTNODE pCurrent = pNode;
            // The next node is taken first, because the current one may not be followed once it
            // has been removed.
            pNode = pNode->pNext;
            auto* pRecord = static_cast<CLUBFUTUREPAYMENT*>(pCurrent->pData);
            if (IsDue(DecodeFuturePayment(*pRecord), today)) {
                pList->Remove(pCurrent);
                delete pRecord;
            }
        }
    m_nFuturePaymentCount = m_lstFuturePayments.GetCount();
}

// Notes a scout's bill for the next finance run, which books and deletes it. A negative cost is
// stored as 0, because the field is unsigned.
void CClubDatabase::AddScoutPlayerQuery(ID_STAFF idScout, int32_t nCost)
{
    auto* pQuery = new CLUBSCOUTQUERY;
    pQuery->idStaff = idScout;
    pQuery->dwField = static_cast<uint32_t>(std::max<int32_t>(nCost, 0));
    pQuery->pStaff = m_pDatabaseHandler ? m_pDatabaseHandler->GetStaffFromID(idScout) : nullptr;
    m_lstScoutQueries.AddTail(pQuery);
    m_wScoutQueryCount = static_cast<uint16_t>(m_lstScoutQueries.GetCount());
}

// ---- the finance run ----

void CClubDatabase::AddPendingPayment(CPlayerDatabase* pPlayer, int32_t nAmount, uint8_t byKind)
{
    if (!pPlayer)
        return;
    auto* pPayment = new CLUBPENDINGPAYMENT;
    pPayment->idPlayer = pPlayer->m_idPerson;
    pPayment->adwFields[0] = static_cast<uint32_t>(nAmount);
    pPayment->adwFields[1] = byKind;
    pPayment->pPlayer = pPlayer;
    m_lstPendingPayments.AddTail(pPayment);
    ++m_nPendingPaymentCount;
}

// One month of a club's money. Costs are booked first, then the interest and the manager, and only
// then does a computer club bank the result, so each booking above counts towards this month. The
// steps are not repeatable: a second run in the month would pay wages and instalments again.
void CClubDatabase::DoFinance()
{
    DoFuturePaymentsToOtherClubs();

    // Loan instalments.
    if (m_byInstalmentsLeft > 0) {
        AddFinanceTransaction(kCategoryLoanRepayment, 0, m_nLoanInstalment);
        m_nLoanRepaid = ClampMoney(static_cast<int64_t>(m_nLoanRepaid) + m_nLoanInstalment);
        // The loan figure stays whole until the last instalment and is then cleared at once, so
        // GetAvailableLoan counts the full loan against the club while it is being repaid.
        if (--m_byInstalmentsLeft == 0) {
            m_nLoanInstalment = 0;
            m_nLoanRepaid = 0;
            m_nLoan = 0;
        }
    }

    // Work in progress on an owned ground is paid month by month.
    if (m_byGroundOwnership != 0 && m_pGround)
        for (const CComponentDatabase* p : m_pGround->GetComponents().Items<CComponentDatabase>())
            if (p->IsUnderConstruction() && !p->IsDemolished() && p->GetMainType() < 3)
                AddFinanceTransaction(kFirstWorkCategory + p->GetMainType(), 0,
                                      static_cast<int32_t>(std::min<uint32_t>(p->GetMaintenanceCost(), INT32_MAX)),
                                      p->GetID());

    // Wages are yearly figures paid a twelfth a month. A player loaned out
    // is paid by the club that has him.
    EXPENSERUN run;
    // The watched state is read once for the whole batch. Up to CloseExpenses below, unwatched
    // wages sit in the run, so nothing in between may rely on the accumulators.
    run.bWatched = IsFinanceWatched();
    PrefetchSquad(true);
    for (CPlayerDatabase* pPlayer : m_lstPlayers.Items<CPlayerDatabase>())
        if (pPlayer->m_byTransferState != PLAYER_TRANSFER_ON_LOAN) {
            // The division drops the remainder: a yearly wage of 100,000 costs 8,333 a month, or
            // 99,996 over the year.
            BookExpense(run, kCategoryPlayerWages, static_cast<int32_t>(pPlayer->m_Contract.dwYearlyWage / 12),
                        pPlayer->m_idPerson);
            PayContractClauses(*pPlayer, run);
        }
    for (const CPlayerDatabase* pPlayer : m_lstLoanIns.Items<CPlayerDatabase>())
        if (pPlayer->m_wLoanClubId == m_wClubId)
            BookExpense(run, kCategoryPlayerWages, static_cast<int32_t>(pPlayer->m_Contract.dwYearlyWage / 12),
                        pPlayer->m_idPerson);
    for (const CYouthDatabase* pYouth : m_lstYouths.Items<CYouthDatabase>())
        BookExpense(run, kCategoryYouthWages, static_cast<int32_t>(pYouth->m_dwYearlyWage / 12), pYouth->m_idPerson);
    for (const void* pValue : m_lstStaff.Items<void>()) {
        const auto idStaff = static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pValue));
        const CStaffDatabase* pStaff = m_pDatabaseHandler ? m_pDatabaseHandler->GetStaffFromID(idStaff) : nullptr;
        // The kind is checked first because it is added to the category number; too high a kind
        // would book the wage under some other heading.
        if (pStaff && pStaff->m_byKind < CLUB_STAFF_KINDS)
            BookExpense(run, kCategoryFirstStaffWages + pStaff->m_byKind, static_cast<int32_t>(pStaff->m_dwWage / 12),
                        idStaff);
    }
    CloseExpenses(run);

    // The overdraft lapses when its runs are used up.
    if (m_byOverdraftActive) {
        if (m_byOverdraftRunsLeft > 0)
            --m_byOverdraftRunsLeft;
        if (m_byOverdraftRunsLeft == 0) {
            m_byOverdraftActive = 0;
            m_nOverdraft = 0;
        }
    }

    RemoveDuePayments();

    // Compensation owed to players, then the scouts' bills.
    for (CLUBPENDINGPAYMENT* pPayment : m_lstPendingPayments.Items<CLUBPENDINGPAYMENT>()) {
        const auto nAmount = static_cast<int32_t>(pPayment->adwFields[0]);
        const int nKind = static_cast<int>(pPayment->adwFields[1] & 0xFF);
        int nCategory = 0;
        if (nKind == 0)
            nCategory = kCategoryCompensation;
        else if (nKind != 1)
            DebugLog(1, "[CClubDatabase::DoFinance] Unknown type of compensation payment to player!");
        // Kind 0 goes under compensation, kind 1 under category 0 without a log entry; any other
        // kind also goes under 0 but is logged.
        AddFinanceTransaction(nCategory, 0, nAmount, pPayment->idPlayer);
        delete pPayment;
    }
    m_lstPendingPayments.RemoveAll();
    m_nPendingPaymentCount = 0;
    for (CLUBSCOUTQUERY* pQuery : m_lstScoutQueries.Items<CLUBSCOUTQUERY>()) {
        AddFinanceTransaction(kCategoryScouting, 0, static_cast<int32_t>(pQuery->dwField), pQuery->idStaff);
        delete pQuery;
    }
    m_lstScoutQueries.RemoveAll();
    m_wScoutQueryCount = 0;

    // A human club's bank pays or charges the month's interest.
    const bool bHumanClub = m_pDatabaseHandler && m_pDatabaseHandler->GetSaveGameForClub(this);
    if (bHumanClub) {
        // Turns a yearly rate in per cent into a month's fraction: a hundredth for the per cent
        // and a twelfth for the month.
        constexpr double kMonthShare = 1.0 / 1200.0;
        const int64_t nBalance = m_nBankBalance;
        const int64_t nLimit = std::llabs(m_nOverdraft);
        // Debt within the limit costs the overdraft rate, the part beyond it the excess rate. With
        // a balance of -300,000, a limit of 200,000 and rates of 16 and 18, that is about 2,666
        // plus 1,500, some 4,166 for the month.
        if (nBalance < -nLimit)
            AddFinanceTransaction(
                kCategoryOverdraftInterest, 0,
                ClampMoney(static_cast<int64_t>(GetExcessOverdraftInterestRate() * kMonthShare * (-nBalance - nLimit)) +
                           static_cast<int64_t>(GetOverdraftInterestRate() * kMonthShare * nLimit)));
        else if (nBalance < 0)
            AddFinanceTransaction(kCategoryOverdraftInterest, 0,
                                  ClampMoney(static_cast<int64_t>(GetOverdraftInterestRate() * kMonthShare * -nBalance)));
        else
            AddFinanceTransaction(kCategoryInterestReceived,
                                  ClampMoney(static_cast<int64_t>(GetBaseInterestRate() * kMonthShare * nBalance)), 0);
    }

    // The manager's contract holds a yearly wage: a twelfth of it each month.
    if (const CManagerDatabase* pManager = GetManager())
        AddFinanceTransaction(kCategoryManagerWages, 0, static_cast<int32_t>(pManager->m_Contract.dwWage / 12),
                              pManager->m_idManager);

    // A computer club's books close into the bank balance; the board watches
    // whether the month made or lost money, and whether the club is in the
    // red. A human's record has moved the balance already and closes his
    // books with his finance month.
    const bool bHuman = m_pDatabaseHandler && m_pDatabaseHandler->GetSaveGameForClub(this);
    if (!bHuman) {
        // Income and expense are gathered before the banking below, which sets the accumulators to
        // 0. Each group counts by its net result, and a month that breaks even reports neither
        // profit nor loss.
        int64_t nIncome = 0, nExpense = 0;
        for (int32_t nAccumulator : m_anFinanceAccumulators) {
            if (nAccumulator > 0)
                nIncome += nAccumulator;
            else
                nExpense -= nAccumulator;
        }
        BankFinanceAccumulators();
        if (nExpense < nIncome)
            UpdateFinancialStability(2);
        else if (nExpense > nIncome)
            UpdateFinancialStability(4);
    }
    // Placed after the banking, so a computer club is judged by its balance at the end of the
    // month.
    UpdateFinancialStability(static_cast<int64_t>(m_nOverdraft) + m_nBankBalance < 0 ? 3 : 1);
    if (!bHuman) {
        std::fill(std::begin(m_anFinanceAccumulators), std::end(m_anFinanceAccumulators), 0);
        m_nPreviousBalance = m_nBankBalance;
    }
}

// ---- the gate ----

int CClubDatabase::GetStandardTicketPrices(int nTicketType) const
{
    if (nTicketType < 0 || nTicketType > 3) {
        DebugLog(1, "[CClubDatabase::GetStandardTicketPrices] Unknown TICKET_? Type!");
        return 0;
    }
    // Support levels under 10 price as 10-19, levels of 110 and more as 100.
    const int nBand = std::clamp(m_bySupportLevel / 10, 1, 10);
    return static_cast<int>(kTicketBase[nTicketType] * kTicketFactor[nBand - 1]);
}

// Gives the share of the ground that fills. In a division of 20, third place with fan confidence
// 60 gives 10 - 3 + 60 + 1 = 68, so 0.68; a nearby opponent and a cup match add 0.05 each. It
// never falls below 0.10 but may pass 1, so the caller has to cap the crowd.
float CClubDatabase::GetAttendanceFactor(const CClubDatabase* pOpponent, int nMatchType) const
{
    const int nClubs = m_pDivision ? m_pDivision->GetClubCount() : 0;
    int nFactor = nClubs / 2 - m_byLeaguePosition + m_nFanConfidence;
    if (pOpponent && IsNearClub(pOpponent, 5))
        nFactor += 5;
    if (nMatchType == 1 || nMatchType == 2)
        nFactor += 5;
    return static_cast<float>(std::max(nFactor + 1, 10)) * 0.01f;
}

// Uses the season's average crowd once there is one. Before that it estimates from the ground:
// 20,000 places with support 50 and reputation 70 give 60 per cent, so 12,000.
int CClubDatabase::GetAttendanceCapacity() const
{
    if (m_SeasonAttendance.nAverage > 0)
        return m_SeasonAttendance.nAverage;
    const int nCapacity = m_pGround ? m_pGround->GetCapacity() : 0;
    return static_cast<int>(static_cast<int64_t>(nCapacity) * ((m_bySupportLevel + m_byReputation) / 2) / 100);
}

namespace {

// Always returns at least 1, which the division in GetMatchAttendanceAsPercentage depends on
// through the same fallback figure.
int GroundCapacityForGate(const CClubDatabase& club, const CGroundDatabase* pGround)
{
    const int nCapacity = pGround ? pGround->GetCapacity() : 0;
    if (nCapacity < 1) {
        DebugLog(1, "[CClubDatabase::GetMatchAttendance] %s has no Seating Capacity assuming 10000",
                 club.GetName());
        return kNoSeatsCapacity;
    }
    return nCapacity;
}

// Keeps the highest and lowest crowd with the opponent of each. The first match sets both, as a
// lowest of 0 means none noted yet. An equal crowd changes nothing, so the earlier opponent stays.
void NoteAttendance(CLUBATTENDANCE& record, int nAttendance, ID_CLUB idOpponent)
{
    if (nAttendance > record.nHighest) {
        record.nHighest = nAttendance;
        record.wHighestOpponent = idOpponent;
    }
    if (record.nLowest == 0 || nAttendance < record.nLowest) {
        record.nLowest = nAttendance;
        record.wLowestOpponent = idOpponent;
    }
}

}  // namespace

// Plays the gate of a home match: it settles the crowd, books the money and updates the attendance
// records. It is no mere query, so call it once a match. pStands is handed on to a human's record
// and left untouched for a computer club.
int CClubDatabase::GetMatchAttendance(CClubDatabase* pOpponent, int nMatchType, int32_t* pnReceipts,
                                      STANDATTENDANCE* pStands)
{
    const int nCapacity = GroundCapacityForGate(*this, m_pGround);
    if (CSaveGame* pHuman = m_pDatabaseHandler ? m_pDatabaseHandler->GetSaveGameForClub(this) : nullptr) {
        // The human's record works out crowd and receipts itself, so BookGate is not called on
        // this path. Only the crowd is capped at the capacity here.
        const int nAttendance = std::min(pHuman->GetMatchAttendance(pOpponent, nMatchType, pnReceipts, pStands), nCapacity);
        NoteMatchAttendance(nAttendance, pOpponent);
        return nAttendance;
    }
    const float fFactor = GetAttendanceFactor(pOpponent, nMatchType);
    // A ground of fewer than 50 seats has no spread to draw from.
    const int nSpread = static_cast<int>(0.02 * nCapacity);
    // Shifts the crowd by up to one per cent of the capacity either way: 20,000 seats give a
    // spread of 400 and a draw from -200 to 199.
    const int nDraw = nSpread >= 1 ? plat::rand() % nSpread - nSpread / 2 : 0;
    const int nAttendance =
        std::clamp(nDraw + static_cast<int>(fFactor * static_cast<float>(nCapacity)), 0, nCapacity);

    // League matches sell the league ticket, cups the cup ticket, others the first.
    const int nTicket = nMatchType == 0 ? 1 : nMatchType == 1 || nMatchType == 2 ? 2 : 0;
    // An unknown match type earns nothing; BookGate then logs it. The product is a double, so a
    // large crowd cannot overflow it.
    const double dReceipts =
        nMatchType >= 0 && nMatchType <= 3 ? static_cast<double>(GetStandardTicketPrices(nTicket)) * nAttendance : 0.0;
    BookGate(pOpponent, nMatchType, dReceipts);
    // The caller gets the whole gate, before the opponent's share and the costs are taken off.
    if (pnReceipts)
        *pnReceipts = ClampMoney(static_cast<int64_t>(dReceipts));
    NoteMatchAttendance(nAttendance, pOpponent);
    return nAttendance;
}

// Shares out the receipts by match type: league 0, cups 1 and 2, friendly 3. In a league match the
// home club keeps the gate and pays a tenth of it as costs: 100,000 in, 10,000 out.
void CClubDatabase::BookGate(CClubDatabase* pOpponent, int nMatchType, double dReceipts)
{
    switch (nMatchType) {
    case 0:
        AddFinanceTransaction(kCategoryLeagueGate, ClampMoney(static_cast<int64_t>(dReceipts)), 0);
        AddFinanceTransaction(kCategoryLeagueCosts, 0, ClampMoney(static_cast<int64_t>(0.1 * dReceipts)));
        break;
    case 1:
    case 2: {
        // The home club books two thirds as income and one third as costs, the opponent the
        // remaining third. A gate of 90,000 gives 60,000 in and 30,000 out at home and 30,000 for
        // the visitors, so each side is left with a third.
        const auto nThird = ClampMoney(static_cast<int64_t>(dReceipts * 0.33333334));
        AddFinanceTransaction(kCategoryCupGateHome, ClampMoney(2LL * nThird), 0);
        if (pOpponent)
            pOpponent->AddFinanceTransaction(kCategoryCupGateAway, nThird, 0, m_wClubId);
        AddFinanceTransaction(kCategoryCupGateCosts, 0, nThird);
        break;
    }
    case 3:
        // A friendly is split three quarters to one quarter with no costs. Without an opponent the
        // quarter is not booked at all.
        AddFinanceTransaction(kCategoryFriendlyGateHome, ClampMoney(static_cast<int64_t>(0.75 * dReceipts)), 0);
        if (pOpponent)
            pOpponent->AddFinanceTransaction(kCategoryFriendlyGateAway,
                                             ClampMoney(static_cast<int64_t>(0.25 * dReceipts)), 0, m_wClubId);
        break;
    default:
        DebugLog(1, "[CClubDatabase::GetMatchAttendance] Unknown Match Type");
        break;
    }
}

// Enters a crowd in both the season's and the all-time record. Both the human and the computer
// path of GetMatchAttendance end here, so the averages cover either kind of club.
void CClubDatabase::NoteMatchAttendance(int nAttendance, const CClubDatabase* pOpponent)
{
    const ID_CLUB idOpponent = pOpponent ? pOpponent->m_wClubId : 0;
    NoteAttendance(m_SeasonAttendance, nAttendance, idOpponent);
    NoteAttendance(m_RecordAttendance, nAttendance, idOpponent);
    // The average is halved with each new crowd, so recent matches weigh most: 10,000, then 20,000
    // twice, gives 15,000 and then 17,500. GetAttendanceCapacity reads this figure.
    m_SeasonAttendance.nAverage =
        m_SeasonAttendance.nAverage == 0 ? nAttendance : (m_SeasonAttendance.nAverage + nAttendance) / 2;
    m_RecordAttendance.nAverage = m_SeasonAttendance.nAverage;
}

// Calls GetMatchAttendance and so books money and records as well; use it in place of that call,
// not in addition. A crowd of 13,600 in a ground of 20,000 returns 68.
int CClubDatabase::GetMatchAttendanceAsPercentage(CClubDatabase* pOpponent, int nMatchType, int32_t* pnReceipts,
                                                  int* pnAttendance, STANDATTENDANCE* pStands)
{
    const int nAttendance = GetMatchAttendance(pOpponent, nMatchType, pnReceipts, pStands);
    if (pnAttendance)
        *pnAttendance = nAttendance;
    // The same capacity the crowd was drawn from, so a ground without seats
    // never divides by zero.
    const int nCapacity = m_pGround && m_pGround->GetCapacity() >= 1 ? m_pGround->GetCapacity() : kNoSeatsCapacity;
    return static_cast<int>(static_cast<int64_t>(nAttendance) * 100 / nCapacity);
}

// Compares positions in minutes of arc, with latitude and longitude tested separately, so the area
// is a box and not a circle. A missing club or an unknown position is never near.
bool CClubDatabase::IsNearClub(const CClubDatabase* pOther, int nTolerance) const
{
    if (!pOther || m_abyLatitude[2] == kNoPosition || pOther->m_abyLatitude[2] == kNoPosition)
        return false;
    const int nLatitude = std::abs(Minutes(m_abyLatitude) - Minutes(pOther->m_abyLatitude));
    if (m_abyLatitude[2] == pOther->m_abyLatitude[2] && m_abyLongitude[2] == pOther->m_abyLongitude[2])
        return nLatitude <= nTolerance &&
               std::abs(Minutes(m_abyLongitude) - Minutes(pOther->m_abyLongitude)) <= nTolerance;
    // Two clubs on either side of the zero meridian: their distance is the sum of the minutes, not
    // the difference, so 2 and 3 minutes are 5 apart. Both must lie less than a degree from the
    // line.
    return m_abyLongitude[0] == 0 && pOther->m_abyLongitude[0] == 0 &&
           (m_abyLongitude[2] == 1 || pOther->m_abyLongitude[2] == 1) &&
           m_abyLongitude[1] + pOther->m_abyLongitude[1] <= nTolerance && nLatitude <= nTolerance;
}

// Books a cup gate on neutral ground, where each club gets a third at this club's cup price and
// the last third goes to neither. Support 100 and 30,000 people make 22 x 30,000 = 660,000, so
// 220,000 each. Both book it as an away share, and a friendly is refused before any money moves.
void CClubDatabase::BookNeutralGate(CClubDatabase* pOpponent, int nMatchType, int nAttendance)
{
    if (nMatchType == 3) {
        DebugLog(1, "[CGroundDatabase::GetMatchAttendance] Trying to Play a Friendly game at Neutral Venue");
        return;
    }
    const auto nGate = ClampMoney(
        static_cast<int64_t>(static_cast<double>(GetStandardTicketPrices(2)) * nAttendance * 0.33333334));
    AddFinanceTransaction(kCategoryCupGateAway, nGate, 0, pOpponent ? pOpponent->m_wClubId : 0);
    if (pOpponent)
        pOpponent->AddFinanceTransaction(kCategoryCupGateAway, nGate, 0, m_wClubId);
}
