// The human club's money books: transactions and the two finance tables,
// the savings account, the month's close into "Temp%d.fty", the season's
// history "Temp%d.fhs", the six-month projection "Temp%d.pfn" and the
// daily bank update.
#include "world/money/CHumanBooks.h"
#include "world/money/CTicketPrices.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/countries/CCountryDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "platform/Files.h"
#include "platform/SafeFile.h"
#include "world/news/CNewspaperManager.h"
#include "world/news/CNewspaperStoryList.h"
#include "world/humans/CNoticeList.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/MatchRecords.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/countries/TelevisionChoice.h"
#include "world/root/CEventsDatabase.h"
#include "world/people/CStaffDatabase.h"
#include "world/people/CYouthDatabase.h"
#include "world/grounds/CComponentScheduleDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/money/CHoardingsManager.h"
#include "world/money/CSponsorManager.h"
#include "world/humans/CTrainingManager.h"
#include "world/money/CClubBooks.h"
#include "world/money/CMatchdaySales.h"

namespace {

// The bank's answer to a loan application, by its kind (1 a new loan, 2 a
// change of payments, 3 a further amount).
constexpr NEWSTYPE kNewsLoanGranted[] = {NEWS_LOAN_GRANTED, NEWS_LOAN_PAYMENTS_GRANTED, NEWS_LOAN_FURTHER_GRANTED};
constexpr NEWSTYPE kNewsLoanRefused[] = {NEWS_BANK_LOAN_REFUSED, NEWS_LOAN_PAYMENTS_REFUSED, NEWS_LOAN_FURTHER_REFUSED};

// Parameter kind, balance byte, group of each category, by ranges.
struct CATEGORYRANGE {
    int nFirst;
    int nLast;
    FINANCECATEGORY category;
};

constexpr CATEGORYRANGE kCategoryRanges[] = {
    {0, 0, {0, 0, 0}},   {1, 2, {1, 1, 1}},   {3, 3, {1, 1, 2}},   {4, 4, {0, 1, 1}},   {5, 5, {1, 1, 1}},
    {6, 6, {1, 1, 2}},   {7, 8, {1, 1, 1}},   {9, 9, {2, 2, 2}},   {10, 10, {0, 2, 2}}, {11, 16, {4, 2, 2}},
    {17, 17, {5, 2, 2}}, {18, 27, {0, 1, 3}}, {28, 44, {1, 1, 3}}, {45, 46, {0, 1, 1}}, {47, 49, {6, 2, 2}},
    {50, 52, {7, 2, 2}}, {53, 57, {0, 2, 1}}, {58, 66, {2, 2, 2}}, {67, 69, {0, 2, 2}}, {70, 73, {2, 2, 3}},
    {74, 75, {0, 2, 2}}, {76, 76, {2, 2, 2}}, {77, 77, {1, 2, 3}}, {78, 78, {4, 2, 1}}, {79, 79, {2, 2, 2}},
    {80, 80, {0, 2, 3}}, {81, 81, {0, 1, 1}}, {82, 84, {0, 2, 2}}, {85, 85, {0, 2, 1}}, {86, 86, {0, 1, 3}},
    {87, 87, {2, 2, 3}}, {88, 88, {2, 2, 2}}, {89, 94, {2, 2, 3}}, {95, 95, {4, 2, 2}}, {96, 102, {1, 1, 2}},
};

constexpr int kMonthRecordFixed = 1724;
constexpr int kProjectedRecordBytes = 888;

bool ReadAll(const char* pszName, std::vector<uint8_t>& bytes)
{
    return plat::readWholeFile(pszName, bytes);
}

}  // namespace

const FINANCECATEGORY& CHumanBooks::GetFinanceCategory(int nCategory)
{
    static const FINANCECATEGORY s_none = {0, 0, 0};
    for (const CATEGORYRANGE& range : kCategoryRanges)
        if (nCategory >= range.nFirst && nCategory <= range.nLast)
            return range.category;
    return s_none;
}

const char* CHumanBooks::FileNameForSlot(const char* pszFormat, char* pszBuffer, size_t nBytes) const
{
    const int nSlot = Root() ? Root()->GetIndexForHumanPlayer(&m_Human) : -1;
    std::snprintf(pszBuffer, nBytes, pszFormat, nSlot < 0 ? 0 : nSlot);
    return pszBuffer;
}

const char* CHumanBooks::GetHistoryFileName() const
{
    static char s_sz[24];  // room for any slot number the format can print
    return FileNameForSlot("Temp%d.fty", s_sz, sizeof(s_sz));
}

const char* CHumanBooks::GetFinanceHistoryFileName() const
{
    static char s_sz[24];  // room for any slot number the format can print
    return FileNameForSlot("Temp%d.fhs", s_sz, sizeof(s_sz));
}

const char* CHumanBooks::GetProjectedFinanceFileName() const
{
    static char s_sz[24];  // room for any slot number the format can print
    return FileNameForSlot("Temp%d.pfn", s_sz, sizeof(s_sz));
}

void CHumanBooks::AddFinanceTransaction(int nCategory, int32_t nIncome, int32_t nExpense, uint32_t dwParameter,
                                        uint16_t wValue)
{
    if (nCategory < 0 || nCategory >= FINANCE_CATEGORIES) {
        DebugLog(2, "[CSaveGame::AddFinanceTransaction] Unknown category %d", nCategory);
        return;
    }
    m_Human.m_aMonthFinance[nCategory].nIncome += nIncome;
    m_Human.m_aMonthFinance[nCategory].nExpense += nExpense;
    m_Human.m_aSeasonFinance[nCategory].nIncome += nIncome;
    m_Human.m_aSeasonFinance[nCategory].nExpense += nExpense;
    if (GetFinanceCategory(nCategory).byBalance == 1 && m_Human.m_pClub)
        CClubBooks(*m_Human.m_pClub).MoveBalance(int64_t{nIncome} - nExpense);
    m_Human.m_lstTransactions.AddTail(
        new FINANCETRANSACTION{nIncome, nExpense, static_cast<uint32_t>(nCategory), dwParameter});

    if (nCategory == FINANCE_DEPOSIT_INTEREST || nCategory == FINANCE_DEPOSIT_PAYMENT) {
        BALANCERECORD record;
        const CDate today = Root() ? Root()->GetGameDate() : CDate();
        record.wYear = static_cast<uint16_t>(today.GetYear());
        record.byMonth = static_cast<uint8_t>(today.GetMonth());
        record.byDay = static_cast<uint8_t>(today.GetDay());
        record.wParameter = wValue;
        if (nCategory == FINANCE_DEPOSIT_INTEREST) {
            record.wKind = BALANCE_INTEREST;
            record.nAmount = nIncome;
        } else if (nIncome == 0) {
            record.wKind = BALANCE_DEPOSIT;
            record.nAmount = nExpense;
        } else {
            record.wKind = BALANCE_WITHDRAWAL;
            record.nAmount = nIncome;
        }
        AddBalanceRecord(record);
    }
}

void CHumanBooks::AddBalanceRecord(const BALANCERECORD& record)
{
    auto* p = new BALANCERECORD(record);
    if (p->wKind == BALANCE_DEPOSIT || p->wKind == BALANCE_INTEREST)
        m_Human.m_nSavings += p->nAmount;
    else if (p->wKind == BALANCE_WITHDRAWAL || p->wKind == BALANCE_DEBIT)
        m_Human.m_nSavings -= p->nAmount;
    p->nBalanceAfter = m_Human.m_nSavings;
    m_Human.m_lstBalanceRecords.AddTail(p);
}

void CHumanBooks::ApplyForLoan(const LOANAPPLICATION& application)
{
    m_Human.m_byLoanKind = application.byKind;
    m_Human.m_nLoanRequest = application.nAmount;
    m_Human.m_nLoanRequest2 = application.nInstalment;
    m_Human.m_byLoanTerm = application.byPayments;
    m_Human.m_nLoanFee = application.nFee;
    m_Human.m_wLoanInterest = application.wInterest;
}

void CHumanBooks::ApplyForOverdraft(uint8_t byKind, int32_t nAmount, uint8_t byTerm, int32_t nFee)
{
    m_Human.m_byOverdraftKind = byKind;
    m_Human.m_nOverdraftRequest = nAmount;
    m_Human.m_byOverdraftTerm = byTerm;
    m_Human.m_nOverdraftFee = nFee;
}

void CHumanBooks::StartAfresh(bool bClearSavings)
{
    WithdrawLoanApplication();
    WithdrawOverdraftApplication();
    m_Human.m_byRefusals = m_Human.m_byDaysInRed = 0;
    for (int i = 0; i < FINANCE_CATEGORIES; ++i)
        m_Human.m_aMonthFinance[i] = m_Human.m_aSeasonFinance[i] = FINANCEENTRY();
    ClearFinanceMonth();
    if (bClearSavings)
        m_Human.m_nSavings = m_Human.m_nSavingsAtClose = 0;
}

void CHumanBooks::ClearFinanceMonth()
{
    while (!m_Human.m_lstTransactions.IsEmpty())
        delete static_cast<FINANCETRANSACTION*>(m_Human.m_lstTransactions.RemoveHead());
    for (FINANCEENTRY& entry : m_Human.m_aMonthFinance)
        entry = FINANCEENTRY();
}

void CHumanBooks::SettleFinanceMonth()
{
    // What the month booked without moving the balance at once (wages,
    // sponsors, interest...) settles into the bank now.
    int64_t nUnsettled = 0;
    for (int c = 0; c < FINANCE_CATEGORIES; ++c)
        if (GetFinanceCategory(c).byBalance == 2)
            nUnsettled +=
                static_cast<int64_t>(m_Human.m_aMonthFinance[c].nIncome) - m_Human.m_aMonthFinance[c].nExpense;
    CClubBooks(*m_Human.m_pClub).MoveBalance(nUnsettled);
}

void CHumanBooks::SettleFinanceOnLeaving()
{
    if (!m_Human.m_pClub)
        return;
    // The club's group totals mirror this month's bookings, whose money has
    // moved (or settles now) through this record: left standing, the club's
    // next banking as a computer club would bank them again.
    SettleFinanceMonth();
    m_Human.m_pClub->m_nPreviousBalance = m_Human.m_pClub->m_nBankBalance;
    CClubBooks(*m_Human.m_pClub).ClearFinanceAccumulators();
    ClearFinanceMonth();
}

void CHumanBooks::CloseFinanceMonth()
{
    if (!m_Human.m_pClub)
        return;
    const char* pszName = GetHistoryFileName();
    if (CountFinanceMonths() >= FINANCE_MONTHS_KEPT) {
        // Only the last twelve months are kept: the oldest record goes.
        std::vector<uint8_t> bytes;
        if (ReadAll(pszName, bytes) && bytes.size() >= 4) {
            const uint32_t dwFirst = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
            if (dwFirst + 4 <= bytes.size()) {
                if (!plat::writeWholeFile(pszName, bytes.data() + dwFirst + 4, bytes.size() - dwFirst - 4))
                    DebugLog(0, "[CSaveGame::CloseFinanceMonth] Cannot rewrite %s", pszName);
            }
        }
    }
    FILE* pFile = plat::openFile(pszName, "ab");
    if (!pFile) {
        DebugLog(0, "[CSaveGame::CloseFinanceMonth] Cannot write %s", pszName);
        return;
    }
    SettleFinanceMonth();
    CBinaryWriter writer(pFile);
    writer.WriteU32(static_cast<uint32_t>(kMonthRecordFixed + 16 * m_Human.m_lstTransactions.GetCount()));
    writer.WriteI32(m_Human.m_pClub->m_nPreviousBalance);
    writer.WriteI32(m_Human.m_pClub->m_nBankBalance);
    m_Human.m_pClub->m_nPreviousBalance = m_Human.m_pClub->m_nBankBalance;
    writer.WriteI32(m_Human.m_nSavings);
    m_Human.m_nSavingsAtClose = m_Human.m_nSavings;
    for (int32_t& nGroup : m_Human.m_pClub->m_anFinanceAccumulators) {
        writer.WriteI32(nGroup);
        nGroup = 0;
    }
    m_Human.WriteFinance(writer);
    if (writer.Failed())
        DebugLog(0, "[CSaveGame::CloseFinanceMonth] %s is not complete", pszName);
    std::fclose(pFile);
    ClearFinanceMonth();
}

uint8_t CHumanBooks::CountFinanceMonths() const
{
    FILE* pFile = plat::openFile(GetHistoryFileName(), "rb");
    if (!pFile)
        return 0;
    CBinaryReader reader(pFile);
    int nCount = 0;
    uint32_t dwLength = 0;
    while (reader.ReadU32(dwLength) && reader.Skip(dwLength) && nCount < 255)
        ++nCount;
    std::fclose(pFile);
    return static_cast<uint8_t>(nCount);
}

void CHumanBooks::NewSeason()
{
    std::vector<uint8_t> bytes;
    if (ReadAll(GetHistoryFileName(), bytes) && !bytes.empty()) {
        if (FILE* pFile = plat::openFile(GetFinanceHistoryFileName(), "ab")) {
            if (std::fwrite(bytes.data(), 1, bytes.size(), pFile) != bytes.size())
                DebugLog(0, "[CSaveGame::NewSeason] %s is not complete", GetFinanceHistoryFileName());
            std::fclose(pFile);
        }
    }
    m_Human.OpenSeason();
    m_Human.ClearNavigationAlerts();
    m_Human.RemoveRetiredFromShortlist();
    m_Human.ClearOfferLists();
    // The old season's letters go; those the turn's own day raised (the
    // board's verdict on the season, the awards, the division's payment)
    // are still on their way to him.
    m_Human.GetNews().RemoveAllArchivedNewsItems();
    m_Human.GetNotices().RemoveAll();
    m_Human.m_pScrapbook->RemoveAll();
    for (auto& row : m_Human.m_abyTickets)
        std::memset(row + 12, 0, 16);
    for (auto& entry : m_Human.m_abyStandPrices)
        entry[8] = entry[9] = 0;
    // The new season's season tickets are sold at once, and the stock of
    // the match-day rows follows the ground's facilities.
    if (m_Human.m_pClub)
        m_Human.m_pClub->UpdateGroundFacilityTotals();
    if (m_Human.m_pClub)
        m_Human.m_pClub->AddFinanceTransaction(FINANCE_SEASON_TICKETS, m_Human.ComputeSeasonTicketIncome(false), 0);
}

void CHumanBooks::DoBankUpdate()
{
    if (!m_Human.m_pClub)
        return;
    m_Human.m_byDaysInRed = m_Human.m_pClub->m_nBankBalance >= 0
                                ? 0
                                : static_cast<uint8_t>(m_Human.m_byDaysInRed + (m_Human.m_byDaysInRed < 255));
    const CDate today = Root() ? Root()->GetGameDate() : CDate();
    // A date some months on, on the same day (or the last of a shorter month).
    auto monthsOn = [&today](int nMonths, bool bLastDay) {
        const int nIndex = today.GetMonth() - 1 + nMonths;
        const int nYear = today.GetYear() + nIndex / 12;
        const int nMonth = nIndex % 12 + 1;
        const CDate first(nYear, nMonth, 1);
        const CDate next(nMonth == 12 ? nYear + 1 : nYear, nMonth == 12 ? 1 : nMonth + 1, 1);
        const int nLastDay = CDate(next.GetValue(), -1).GetDay();
        return CDate(nYear, nMonth, bLastDay ? nLastDay : std::min(today.GetDay(), nLastDay));
    };
    CCountryDatabase* pCountry = m_Human.m_pClub->GetCountry();
    if (m_Human.m_byOverdraftKind) {
        if (m_Human.m_pClub->m_byFinancialStability >= 24) {
            const int32_t nAvailable = m_Human.m_pClub->GetAvailableOverdraft(nullptr, nullptr);
            const int32_t nAmount = std::min(m_Human.m_nOverdraftRequest, nAvailable);
            m_Human.PostNews(m_Human.m_nOverdraftRequest > nAvailable ? NEWS_OVERDRAFT_GRANTED_IN_PART
                             : m_Human.m_byOverdraftKind == 1         ? NEWS_OVERDRAFT_GRANTED
                                                                      : NEWS_OVERDRAFT_CHANGE_GRANTED,
                             m_Human.m_pClub);
            // The overdraft figure is kept as a negative limit.
            m_Human.m_pClub->m_nOverdraft = -std::max(nAmount, 0);
            m_Human.m_pClub->m_byOverdraftActive = 1;
            m_Human.m_pClub->m_byOverdraftRunsLeft = m_Human.m_byOverdraftTerm;
            if (m_Human.m_nOverdraftFee)
                m_Human.m_pClub->AddFinanceTransaction(FINANCE_OVERDRAFT_CHARGES, 0, m_Human.m_nOverdraftFee, 0, 0);
            if (pCountry)
                pCountry->AddEvent(44, monthsOn(m_Human.m_byOverdraftTerm, false), m_Human.m_pClub->GetID());
        } else {
            ++m_Human.m_byRefusals;
            m_Human.PostNews(m_Human.m_byOverdraftKind == 1 ? NEWS_OVERDRAFT_REFUSED : NEWS_OVERDRAFT_CHANGE_REFUSED,
                             m_Human.m_pClub);
        }
        m_Human.m_byOverdraftKind = 0;
        m_Human.m_nOverdraftRequest = m_Human.m_nOverdraftFee = 0;
        m_Human.m_byOverdraftTerm = 0;
    }
    if (m_Human.m_nLoanRequest + m_Human.m_byLoanTerm != 0) {
        const int32_t nAmount = m_Human.m_nLoanRequest;
        const int32_t nRepayment = m_Human.m_nLoanRequest2;
        const int32_t nFee = m_Human.m_nLoanFee;
        const uint8_t byTerm = m_Human.m_byLoanTerm;
        const uint8_t byKind = std::clamp<uint8_t>(m_Human.m_byLoanKind, 1, 3);
        const uint16_t wInterest = m_Human.m_wLoanInterest;
        m_Human.m_nLoanRequest = m_Human.m_nLoanRequest2 = m_Human.m_nLoanFee = 0;
        m_Human.m_byLoanTerm = 0;
        m_Human.m_byLoanKind = 0;
        m_Human.m_wLoanInterest = 0;
        if (nAmount > m_Human.m_pClub->GetAvailableLoan(nullptr, nullptr))
            m_Human.PostNews(NEWS_LOAN_TOO_LARGE, m_Human.m_pClub);
        else if (m_Human.m_pClub->m_byFinancialStability >= 24) {
            m_Human.PostNews(kNewsLoanGranted[byKind - 1], m_Human.m_pClub);
            m_Human.m_pClub->m_nLoan += nAmount;
            m_Human.m_pClub->AddFinanceTransaction(FINANCE_LOAN_RECEIVED, nAmount, 0, 0, 0);
            m_Human.m_pClub->AddFinanceTransaction(FINANCE_LOAN_FEE, 0, nFee, 0, 0);
            // A loan granted without its monthly repayment still gets repaid:
            // the amount with its interest over the term.
            int32_t nInstalment = nRepayment;
            if (nInstalment <= 0 && byTerm > 0)
                nInstalment = static_cast<int32_t>(
                    (nAmount + static_cast<int64_t>(nAmount) * wInterest / 10000 * byTerm / 12) / byTerm);
            m_Human.m_pClub->m_byLoanByte = byTerm;
            m_Human.m_pClub->m_byInstalmentsLeft = byTerm;
            m_Human.m_pClub->m_nLoanInstalment = nInstalment;
            m_Human.m_pClub->m_nLoanRepaid = 0;
            m_Human.m_pClub->m_wLoanWord = wInterest;
            if (pCountry)
                pCountry->AddEvent(43, monthsOn(byTerm, true), m_Human.m_pClub->GetID());
        } else {
            ++m_Human.m_byRefusals;
            m_Human.PostNews(kNewsLoanRefused[byKind - 1], m_Human.m_pClub);
        }
    }
    // The bank writes on the first day the account is overdrawn beyond what
    // it agreed, and again at each month's close while it stays so: its
    // letters are kept four weeks, and a debt must not go on in silence.
    const bool bWarningDay = m_Human.m_byDaysInRed == 1 || today.GetDay() == 1;
    if (m_Human.m_pClub->m_nOverdraft < 0 && m_Human.m_pClub->m_nOverdraft > m_Human.m_pClub->m_nBankBalance) {
        if (bWarningDay)
            m_Human.PostNews(NEWS_OVER_OVERDRAFT_LIMIT);
    } else if (m_Human.m_pClub->m_nOverdraft == 0 && m_Human.m_pClub->m_nBankBalance < 0 && bWarningDay)
        m_Human.PostNews(NEWS_IN_THE_RED);
    else if (m_Human.m_byRefusals >= 5) {
        // The bank's warning is given once; the count of refusals starts again.
        m_Human.PostNews(NEWS_TOO_MANY_REQUESTS);
        m_Human.m_byRefusals = 0;
    } else if (m_Human.m_byDaysInRed == 14)
        m_Human.PostNews(NEWS_TWO_WEEKS_IN_THE_RED);
}

namespace {

int MondaysInMonth(int nMonth, int nYear)
{
    int nCount = 0;
    for (CDate date(nYear, nMonth, 1); date.GetMonth() == nMonth; date = CDate(date.GetValue(), 1))
        nCount += date.GetDayOfWeek() == 1;
    return nCount;
}

// The Mondays of the month after the given day: the weeks of weekly money
// still to come.
int MondaysLeftInMonth(const CDate& today)
{
    int nCount = 0;
    for (CDate date(today.GetValue(), 1); date.GetMonth() == today.GetMonth(); date = CDate(date.GetValue(), 1))
        nCount += date.GetDayOfWeek() == 1;
    return nCount;
}

bool InMonth(const CDate& date, int nMonth)
{
    return date.GetMonth() == nMonth;
}

}  // namespace

void CHumanBooks::ComputeProjectedFinance(int nCategory, int nMonth, int nYear, int64_t& nIncome,
                                          int64_t& nExpense) const
{
    if (!m_Human.m_pClub || !Root())
        return;
    const CClubDatabase& club = *m_Human.m_pClub;
    const CDate today = Root()->GetGameDate();
    const int nMonthsAhead = (nYear - today.GetYear()) * 12 + nMonth - today.GetMonth();
    const bool bThisMonth = nMonthsAhead == 0;
    // Of the running month only what is still to come: the home matches
    // played and the weeks gone are in its books already. (Its wages and
    // the other monthly money are booked as it closes.)
    const CDate* pFrom = bThisMonth ? &today : nullptr;
    const int nWeeks = bThisMonth ? MondaysLeftInMonth(today) : MondaysInMonth(nMonth, nYear);
    // The season's money (season tickets, the league's payment) comes at the
    // world's turn of the season, a year after the last one.
    CDate turn = Root()->GetSeasonStartDate();
    if (turn.IsValid())
        turn.SetYear(turn.GetYear() + 1);
    const bool bTurnMonth = turn.IsValid() && turn.GetMonth() == nMonth && turn.GetYear() == nYear;
    // Each home match at the club's own ground brings the gate its match day
    // will work out, booked as the match books it.
    auto homeGates = [&] {
        CMatchdaySales::Of(club).ForEachHomeMatchInMonth(
            nMonth, pFrom, [&](const CDate& day, const CClubDatabase* pOpponent, int nKind) {
                int32_t nReceipts = 0;
                CTicketPrices::Of(m_Human).ProjectMatchGate(day, nKind, pOpponent, &nReceipts);
                for (const CClubBooks::GATEBOOKING& booking : CClubBooks::SplitGate(nKind, nReceipts))
                    if (booking.nCategory == nCategory && !booking.bVisitor) {
                        nIncome += booking.nIncome;
                        nExpense += booking.nExpense;
                    }
            });
    };
    // Cup ties away: the visitor takes its share of the gate the home club's
    // match day will work out; at a neutral venue each takes a third of that
    // ground's gate.
    auto awayCupGates = [&] {
        const CXList* apLists[] = {club.GetCountry() ? &club.GetCountry()->GetCupFixtures() : nullptr,
                                   &Root()->GetCupFixtures()};
        for (const CXList* pList : apLists) {
            if (!pList)
                continue;
            for (const CCupFixturesDatabase* p : pList->Items<CCupFixturesDatabase>()) {
                if (!InMonth(p->GetDate(), nMonth) || p->IsPlayed() || !p->IsClubInvolved(club.GetID()) ||
                    CMatchdaySales::Of(club).IsHomeOnOwnGround(*p))
                    continue;
                const CClubDatabase* pHome = Root()->GetClubFromID(p->GetHomeClubID());
                const bool bNeutral = pHome && p->GetGroundID() != 0 && p->GetGroundID() != pHome->m_wHomeGroundId;
                const int nKind = GetCupMatchKind(p->GetCupNumber());
                if (bNeutral) {
                    if (const CGroundDatabase* pGround = Root()->GetGroundFromID(p->GetGroundID()))
                        nIncome += CClubBooks::Of(*pHome).ProjectNeutralGate(
                            p->GetDate(), Root()->GetClubFromID(p->GetAwayClubID()), nKind, *pGround);
                } else if (pHome && p->GetAwayClubID() == club.GetID())
                    nIncome += CClubBooks::Of(*pHome).ProjectVisitorGateShare(p->GetDate(), &club, nKind);
            }
        }
    };
    if (nCategory == FINANCE_CUP_GATE_HOME || nCategory == FINANCE_CUP_GATE_COSTS || nCategory == FINANCE_LEAGUE_GATE ||
        nCategory == FINANCE_LEAGUE_COSTS || nCategory == FINANCE_FRIENDLY_GATE_HOME)
        homeGates();
    else if (nCategory == FINANCE_CUP_GATE_AWAY)
        awayCupGates();
    else if (nCategory == 4) {
        if (bTurnMonth)
            nIncome += CTicketPrices(m_Human).SellSeasonTickets(nullptr);
    } else if (nCategory == 9) {
        for (const CPlayerDatabase* pPlayer : club.m_lstPlayers.Items<CPlayerDatabase>())
            if (pPlayer->m_byTransferState != PLAYER_TRANSFER_ON_LOAN)
                nExpense += pPlayer->m_Contract.dwYearlyWage / 12;
        for (const CPlayerDatabase* pPlayer : club.m_lstLoanIns.Items<CPlayerDatabase>())
            if (pPlayer->m_wLoanClubId == club.GetID())
                nExpense += pPlayer->m_Contract.dwYearlyWage / 12;
    } else if (nCategory == 10) {
        for (const CYouthDatabase* pYouth : club.m_lstYouths.Items<CYouthDatabase>())
            nExpense += pYouth->m_dwYearlyWage / 12;
    } else if (nCategory >= 11 && nCategory <= 16) {
        for (const void* pValue : club.m_lstStaff.Items<void>()) {
            const auto idStaff = static_cast<ID_STAFF>(reinterpret_cast<uintptr_t>(pValue));
            const CStaffDatabase* pStaff = Root()->GetStaffFromID(idStaff);
            if (pStaff && pStaff->m_byKind == nCategory - 11)
                nExpense += pStaff->m_dwWage / 12;
        }
    } else if (nCategory == 17) {
        if (const CManagerDatabase* pManager = club.GetManager())
            nExpense += pManager->m_Contract.dwWage / 12;
    } else if (nCategory >= 18 && nCategory <= 27) {
        // Four weeks of sales a month; the running month's weeks still to come.
        int64_t nSales = 0, nCosts = 0;
        club.GetProjectedMatchIncome(nCategory, nMonth, nSales, nCosts);
        const int nShare = bThisMonth ? nWeeks : 4;
        nIncome += nSales * nShare / 4;
        nExpense += nCosts * nShare / 4;
    } else if (nCategory >= 28 && nCategory <= 44)
        club.ProjectFacilityMatchIncome(nCategory, nMonth, nIncome, nExpense, pFrom);
    else if (nCategory >= 96 && nCategory <= 102)
        nExpense += club.ProjectCategoryMatchIncome(nCategory, nMonth, pFrom);
    else if (nCategory == 45)
        nIncome += static_cast<int64_t>(m_Human.m_pHoardings->GetTotalIncome()) * nWeeks;
    else if (nCategory == 46)
        nIncome +=
            static_cast<int64_t>(m_Human.m_pSponsors->GetProjectedIncoming(SPONSORFOR_BOARD, nMonth, nYear)) * nWeeks;
    else if (nCategory == 53 || nCategory == 54)
        nIncome += m_Human.m_pSponsors->GetProjectedIncoming(nCategory == 53 ? SPONSORFOR_KIT : SPONSORFOR_SHIRT,
                                                             nMonth, nYear);
    else if (nCategory >= 47 && nCategory <= 49) {
        if (club.m_byGroundOwnership != 0 && club.m_pGround)
            for (const CComponentDatabase* p : club.m_pGround->GetComponents().Items<CComponentDatabase>())
                if (p->IsUnderConstruction() && !p->IsDemolished() && p->GetMainType() == nCategory - 47)
                    nExpense += p->GetMaintenanceCost();
    } else if (nCategory == 82) {
        if (nMonthsAhead >= 0 && nMonthsAhead < club.m_byInstalmentsLeft)
            nExpense += club.m_nLoanInstalment;
    } else if (nCategory >= 50 && nCategory <= 52) {
        // Building work: the payments its events hold for the month.
        const CXList noEvents;
        const CCountryDatabase* pCountry = club.GetCountry();
        for (const CEventsDatabase* pEvent : (pCountry ? pCountry->GetEvents() : noEvents).Items<CEventsDatabase>()) {
            const CDate& date = pEvent->GetDate();
            if (pEvent->GetType() < 30 || pEvent->GetType() > 32 || date.GetMonth() != nMonth ||
                date.GetYear() != nYear)
                continue;
            const CComponentScheduleDatabase* pSchedule = Root()->FindComponentSchedule(pEvent->GetDataID());
            if (pSchedule && pSchedule->GetGround() && pSchedule->GetGround()->GetOwner() == &club &&
                pSchedule->GetComponentMainType() == nCategory - 50)
                nExpense += pSchedule->GetEventPayment(pEvent->GetType());
        }
    } else if (nCategory == 57) {
        // The league's payment at the season's turn for the club's division.
        if (bTurnMonth && club.m_pDivision && m_Human.m_pCountry)
            nIncome += club.m_pDivision->GetPaymentPerClub(m_Human.m_pCountry->GetCountryLevel());
        // The television's money, chosen as the month closes for the month
        // after the next by the fixture list alone.
        if (club.m_pDivision && nMonthsAhead >= 0)
            nIncome += ForecastTelevisionMoney(*club.m_pDivision, ReadTelevisionState(*club.m_pDivision), club.GetID(),
                                               today, nMonthsAhead + 1)
                           .back();
    } else if (nCategory >= 70 && nCategory <= 73) {
        for (const CPlayerDatabase* pPlayer : club.m_lstPlayers.Items<CPlayerDatabase>())
            if (pPlayer->m_byTransferState != PLAYER_TRANSFER_ON_LOAN)
                nExpense += pPlayer->GetMonthlyInsurance(nCategory - 70);
    } else if (nCategory == 87 || nCategory == 89) {
        // Payments between clubs fixed for the month: transfer fees (kind 2)
        // and instalments (kind 1).
        const int nKind = nCategory == 87 ? 2 : 1;
        nExpense += CClubBooks::Of(club).GetFuturePaymentsDue(nKind, nMonth, nYear, false);
        nIncome += CClubBooks::Of(club).GetFuturePaymentsDue(nKind, nMonth, nYear, true);
        // His players' own instalments: one at each month's run while any
        // are left (this month's has been paid).
        if (nCategory == 89)
            for (const CPlayerDatabase* pPlayer : club.m_lstPlayers.Items<CPlayerDatabase>()) {
                const int nLeft = static_cast<int>(pPlayer->m_adwTransferBlock[PLAYER_TERMS_COUNTS] & 0xFF);
                if (pPlayer->m_byTransferState != PLAYER_TRANSFER_ON_LOAN && nMonthsAhead >= 1 && nMonthsAhead <= nLeft)
                    nExpense += pPlayer->m_adwTransferBlock[PLAYER_TERMS_INSTALMENT];
            }
    } else if (nCategory == 74) {
        // Training camps still to begin in the month, at their booked price
        // (one begun today or earlier has been paid).
        LPXLISTNODE pPosition = nullptr;
        while (const TRAININGCAMP* pCamp = m_Human.m_pTraining->GetNextTrainingCamp(pPosition))
            if (pCamp->Start.GetMonth() == nMonth && pCamp->Start.GetYear() == nYear && pCamp->Start > today)
                nExpense += pCamp->GetPrice();
    } else if (nCategory == 88) {
        // Signing-on fees not paid yet.
        if (bThisMonth)
            for (const CPlayerDatabase* pPlayer : club.m_lstPlayers.Items<CPlayerDatabase>())
                if (pPlayer->m_byTransferState != PLAYER_TRANSFER_ON_LOAN)
                    nExpense += pPlayer->m_Contract.dwSigningOnFee;
    } else if (nCategory == 83) {
        if (bThisMonth)
            nExpense += m_Human.m_nLoanFee;
    } else if (nCategory == 85) {
        // Savings earn the base rate and four points, compounded monthly.
        const double dRate = (CClubBooks::Of(club).GetBaseInterestRate() + 4.0) / 1200.0;
        double dSavings = m_Human.m_nSavings;
        for (int i = 0; i < nMonthsAhead; ++i)
            dSavings += dSavings * dRate;
        if (dSavings > 0)
            nIncome += static_cast<int64_t>(dSavings * dRate);
    }
}

bool CHumanBooks::WriteProjectedFinance() const
{
    if (!m_Human.m_pClub || !Root())
        return false;
    struct MONTH {
        int32_t nBalance = 0;
        int32_t anIncome[FINANCE_CATEGORIES] = {};
        int32_t anExpense[FINANCE_CATEGORIES] = {};
        int32_t anGroups[FINANCE_GROUPS] = {};
    };
    std::vector<MONTH> months(FINANCE_PROJECTED_MONTHS);
    const CDate today = Root()->GetGameDate();
    // The running month is projected from today's balance, the one the title
    // bar shows: what it has booked that reaches the bank only as the month
    // closes (wages, sponsors, the league's money), and what is still to
    // come. What it booked into the bank at once is in that balance already.
    int64_t nBalance = m_Human.m_pClub->m_nBankBalance;
    auto clamp32 = [](int64_t n) { return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)); };
    for (int i = 0; i < FINANCE_PROJECTED_MONTHS; ++i) {
        const int nMonth = (today.GetMonth() - 1 + i) % 12 + 1;
        const int nYear = today.GetYear() + (today.GetMonth() - 1 + i) / 12;
        MONTH& month = months[static_cast<size_t>(i)];
        // Each month's record starts from the balance it opens with; its
        // money takes it to the next.
        month.nBalance = clamp32(nBalance);
        int64_t anGroups[FINANCE_GROUPS] = {};
        auto book = [&](int c, int64_t nIncome, int64_t nExpense) {
            month.anIncome[c] = clamp32(nIncome);
            month.anExpense[c] = clamp32(nExpense);
            anGroups[CClubDatabase::FindFinanceCategory(c)] += nIncome - nExpense;
        };
        // The bank works out the month's interest at its close, on the
        // balance before the close's own payments (the wages) reach it.
        int64_t nBeforeClose = nBalance;
        int64_t nNet = 0;
        for (int c = 1; c < FINANCE_CATEGORIES; ++c) {
            if (c == FINANCE_INTEREST_RECEIVED || c == FINANCE_OVERDRAFT_CHARGES)
                continue;
            int64_t nIncome = 0, nExpense = 0;
            if (i == 0 && GetFinanceCategory(c).byBalance == 2) {
                nIncome = m_Human.m_aMonthFinance[c].nIncome;
                nExpense = m_Human.m_aMonthFinance[c].nExpense;
            }
            ComputeProjectedFinance(c, nMonth, nYear, nIncome, nExpense);
            book(c, nIncome, nExpense);
            nNet += nIncome - nExpense;
            if (GetFinanceCategory(c).byBalance == 1)
                nBeforeClose += nIncome - nExpense;
        }
        const CClubDatabase& club = *m_Human.m_pClub;
        const int64_t nLimit = std::llabs(club.m_nOverdraft);
        int64_t nInterest = 0, nCharges = 0;
        if (nBeforeClose >= 0)
            nInterest = static_cast<int64_t>(CClubBooks::Of(club).GetBaseInterestRate() / 1200.0 * nBeforeClose);
        else if (nBeforeClose < -nLimit)
            nCharges = static_cast<int64_t>(club.GetExcessOverdraftInterestRate() / 1200.0 * (-nBeforeClose - nLimit) +
                                            club.GetOverdraftInterestRate() / 1200.0 * nLimit);
        else
            nCharges = static_cast<int64_t>(club.GetOverdraftInterestRate() / 1200.0 * -nBeforeClose);
        // The running month's books may hold interest booked already.
        if (i == 0) {
            nInterest += m_Human.m_aMonthFinance[FINANCE_INTEREST_RECEIVED].nIncome;
            nCharges += m_Human.m_aMonthFinance[FINANCE_OVERDRAFT_CHARGES].nExpense;
        }
        book(FINANCE_INTEREST_RECEIVED, nInterest, 0);
        book(FINANCE_OVERDRAFT_CHARGES, 0, nCharges);
        nBalance += nNet + nInterest - nCharges;
        for (int g = 0; g < FINANCE_GROUPS; ++g)
            month.anGroups[g] = clamp32(anGroups[g]);
    }
    const bool bOk = plat::writeFileSafely(GetProjectedFinanceFileName(), [&months](FILE* pFile) {
        CBinaryWriter writer(pFile);
        for (const MONTH& month : months) {
            writer.WriteI32(month.nBalance);
            for (int c = 0; c < FINANCE_CATEGORIES; ++c) {
                writer.WriteI32(month.anIncome[c]);
                writer.WriteI32(month.anExpense[c]);
            }
            for (int32_t nGroup : month.anGroups)
                writer.WriteI32(nGroup);
        }
        return !writer.Failed();
    });
    if (!bOk)
        DebugLog(0, "[CSaveGame::WriteProjectedFinance] Cannot write %s", GetProjectedFinanceFileName());
    static_assert(4 + FINANCE_CATEGORIES * 8 + FINANCE_GROUPS * 4 == kProjectedRecordBytes);
    return bOk;
}
