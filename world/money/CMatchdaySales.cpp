// What a club sells and spends around its matches: the 17 match-day facility
// rows (programmes, food, merchandise), the 7 match-day cost rows (stewards,
// policing, cleaning...), the weekly sales between matches with their file
// "Temp%d.wmh", and a human club's stock of each row.
#include "world/money/CMatchdaySales.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "world/countries/CCountryDatabase.h"
#include "world/cups/CCupFixturesDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/root/MatchRecords.h"
#include "world/countries/CDivisionDatabase.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/money/CTicketPrices.h"

namespace {

// Finance category of each match-day facility row.
constexpr int kFacilityCategories[CLUB_FACILITY_ROWS] = {28, 29, 30, 31, 32, 33, 34, 35, 36,
                                                         37, 38, 39, 40, 41, 43, 42, 44};
constexpr int kFirstSalesCategory = 18;
constexpr int kFirstCostCategory = 96;

const CGameTables* Tables()
{
    return CClubDatabase::m_pDatabaseHandler ? &CClubDatabase::m_pDatabaseHandler->GetGameTables() : nullptr;
}

const MERCHANDISEROW* MerchandiseRow(int nRow)
{
    const CGameTables* pTables = Tables();
    if (!pTables || nRow < 0 || nRow >= static_cast<int>(pTables->GetMerchandise().size()))
        return nullptr;
    return &pTables->GetMerchandise()[static_cast<size_t>(nRow)];
}

const MATCHDAYCOSTROW* CostRow(int nRow)
{
    const CGameTables* pTables = Tables();
    if (!pTables || nRow < 0 || nRow >= static_cast<int>(pTables->GetMatchDayCosts().size()))
        return nullptr;
    return &pTables->GetMatchDayCosts()[static_cast<size_t>(nRow)];
}

// The buyers of a row among a crowd at its standard price: the things a fan
// buys once a season spread over the season's home matches.
int StandardBuyers(const MERCHANDISEROW& row, int nRow, int nCrowd, const CDivisionDatabase* pDivision)
{
    int nBuyers = static_cast<int>(row.nBuyersPerHundred * 0.01 * nCrowd);
    if (nRow < 9) {
        int nClubs = pDivision ? pDivision->GetClubCount() : 0;
        if (nClubs < 10 || nClubs > 25)
            nClubs = 10;
        nBuyers /= 2 * nClubs - 2;
    }
    return nBuyers;
}

// 24 November to 21 December: the shops sell a quarter more.
bool IsLateYearWindow(const CDate& date)
{
    return (date.GetMonth() == 11 && date.GetDay() >= 24) || (date.GetMonth() == 12 && date.GetDay() <= 21);
}

CDate Today()
{
    return CClubDatabase::m_pDatabaseHandler ? CClubDatabase::m_pDatabaseHandler->GetGameDate() : CDate();
}

int32_t Clamp32(int64_t n)
{
    return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

// Adds a match's buyers and profit of a sales row to the human's season totals.
void AddToSeasonTotals(CSaveGame& human, int nRow, int32_t nBuyers, int32_t nProfit)
{
    CTicketPrices prices(human);
    for (const auto& [nField, nAdded] :
         {std::pair{TICKET_FIELD_SEASON_BUYERS, nBuyers}, std::pair{TICKET_FIELD_SEASON_PROFIT, nProfit}})
        prices.SetTicketField(nRow, nField,
                              Clamp32(static_cast<int64_t>(prices.GetTicketField(nRow, nField)) + nAdded));
}

// A match day's bookings ask for the finished facilities of many kinds and
// sizes: the ground's parts are walked once for all of them. Each kind and
// size is one 16-bit key, looked for eight at a time among those found.
class FinishedFacilities {
public:
    explicit FinishedFacilities(const CGroundDatabase* pGround)
    {
        // The lists' room is the last match day's, not asked of the heap
        // for every home match.
        m_keys.swap(SpareKeys());
        m_counts.swap(SpareCounts());
        m_keys.clear();
        m_counts.clear();
        if (!pGround)
            return;
        for (const CComponentDatabase* p : pGround->GetComponents().Items<CComponentDatabase>())
            if (p->GetMainType() == COMPONENT_FACILITY && p->IsFinished())
                Add(Key(p->GetSubType(), p->GetSpecificData()[0]));
    }
    int Count(int nType, int nSize) const
    {
        if (static_cast<unsigned>(nType) > UINT8_MAX || static_cast<unsigned>(nSize) > UINT8_MAX)
            return 0;
        const int nIndex = Find(Key(nType, nSize));
        return nIndex < 0 ? 0 : m_counts[static_cast<size_t>(nIndex)];
    }
    ~FinishedFacilities()
    {
        if (SpareKeys().capacity() < m_keys.capacity())
            m_keys.swap(SpareKeys());
        if (SpareCounts().capacity() < m_counts.capacity())
            m_counts.swap(SpareCounts());
    }
    FinishedFacilities(const FinishedFacilities&) = delete;
    FinishedFacilities& operator=(const FinishedFacilities&) = delete;

private:
    static constexpr size_t kKeysAtOnce = 8;
    static uint16_t Key(int nType, int nSize) { return static_cast<uint16_t>(nType << 8 | nSize); }
    // The index of a key among those found, -1 when it is not there. The
    // keys' room is a whole number of groups of eight; the lanes past the
    // last key found are left out.
    int Find(uint16_t wKey) const
    {
        const size_t nKinds = m_counts.size();
#if defined(__SSE2__)
        const __m128i key = _mm_set1_epi16(static_cast<int16_t>(wKey));
        for (size_t i = 0; i < nKinds; i += kKeysAtOnce) {
            const __m128i keys = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_keys.data() + i));
            auto nMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(keys, key)));
            if (nKinds - i < kKeysAtOnce)
                nMask &= (1u << (2 * (nKinds - i))) - 1;
            if (nMask)
                return static_cast<int>(i) + __builtin_ctz(nMask) / 2;
        }
#else
        for (size_t i = 0; i < nKinds; ++i)
            if (m_keys[i] == wKey)
                return static_cast<int>(i);
#endif
        return -1;
    }
    void Add(uint16_t wKey)
    {
        const int nIndex = Find(wKey);
        if (nIndex >= 0) {
            ++m_counts[static_cast<size_t>(nIndex)];
            return;
        }
        if (m_counts.size() == m_keys.size())
            m_keys.resize(m_keys.size() + kKeysAtOnce);
        m_keys[m_counts.size()] = wKey;
        m_counts.push_back(1);
    }
    static std::vector<uint16_t>& SpareKeys()
    {
        thread_local std::vector<uint16_t> s_spare;
        return s_spare;
    }
    static std::vector<int>& SpareCounts()
    {
        thread_local std::vector<int> s_spare;
        return s_spare;
    }
    std::vector<uint16_t> m_keys;
    std::vector<int> m_counts;
};

// The units of a cost row for a crowd, with the facilities counted by count.
template <typename Count>
uint16_t CostUnits(const MATCHDAYCOSTROW& row, int nRow, int nCrowd, const Count& count)
{
    int nUnits = 0;
    for (const FACILITYENTRY& entry : row.Entries)
        nUnits += entry.nValue * count(entry.nKind, entry.nLevel);
    // Stewards and police by the thousand, fewer of them per head as the crowd grows.
    static const int kCrowdBands[][3] = {{1000, 10, 20}, {11000, 8, 16}, {21000, 7, 14},
                                         {31000, 6, 12}, {41000, 5, 10}, {51000, 0, 0}};
    int nA = 0, nB = 0;
    for (int b = 0; b < 5; ++b)
        if (nCrowd >= kCrowdBands[b][0] && nCrowd < kCrowdBands[b + 1][0]) {
            nA = kCrowdBands[b][1];
            nB = kCrowdBands[b][2];
        }
    const int nThousands = nCrowd / 1000;
    if (nRow == 0)
        nUnits += nA * nThousands;
    else if (nRow == 1)
        nUnits += nB * nThousands;
    else if (nRow == 2 || nRow == 6)
        nUnits += nThousands;
    return static_cast<uint16_t>(nUnits);
}

}  // namespace

int CMatchdaySales::CountFinishedFacilities(int nType, int nSize) const
{
    if (!m_Club.m_pGround)
        return 0;
    int nCount = 0;
    for (const CComponentDatabase* p : m_Club.m_pGround->GetComponents().Items<CComponentDatabase>())
        if (p->GetMainType() == COMPONENT_FACILITY && p->IsFinished() && p->GetSubType() == nType &&
            p->GetSpecificData()[0] == nSize)
            ++nCount;
    return nCount;
}

bool CMatchdaySales::GetFacilityPrices(int nRow, int32_t& nCost, int32_t& nPrice) const
{
    if (const CSaveGame* pHuman = Root() ? Root()->GetSaveGameForClub(&m_Club) : nullptr) {
        nCost = CTicketPrices::Of(*pHuman).GetTicketField(nRow, TICKET_FIELD_COST);
        nPrice = CTicketPrices::Of(*pHuman).GetTicketField(nRow, TICKET_FIELD_PRICE);
        return true;
    }
    const MERCHANDISEROW* pRow = MerchandiseRow(nRow);
    if (!pRow)
        return false;
    nCost = pRow->nStandardCost;
    nPrice = pRow->nStandardPrice;
    return true;
}

int CMatchdaySales::GetExpectedBuyers(int nRow, int nCrowd) const
{
    const MERCHANDISEROW* pRow = MerchandiseRow(nRow);
    if (!pRow)
        return 0;
    int nBuyers = StandardBuyers(*pRow, nRow, nCrowd, m_Club.m_pDivision);
    int32_t nCost = 0, nPrice = pRow->nStandardPrice;
    if (const CSaveGame* pHuman = Root() ? Root()->GetSaveGameForClub(&m_Club) : nullptr) {
        nBuyers = std::min(nBuyers, std::max(0, CTicketPrices::Of(*pHuman).GetTicketField(nRow, TICKET_FIELD_STOCK)));
        GetFacilityPrices(nRow, nCost, nPrice);
    }
    const int32_t nStandard = pRow->nStandardPrice;
    if (nStandard > 0 && nPrice > nStandard) {
        const double dLoss = std::min(static_cast<double>(nPrice - nStandard) / nStandard * 100.0 * 0.25, 100.0);
        nBuyers = static_cast<int>(nBuyers - nBuyers * dLoss / 100.0);
    }
    return std::max(nBuyers, 0);
}

void CMatchdaySales::AddMatchdayFacilityIncome(CBinaryWriter* pWriter, int nCrowd, uint32_t dwItem)
{
    CSaveGame* pHuman = Root() ? Root()->GetSaveGameForClub(&m_Club) : nullptr;
    if (m_Club.m_pDivision && m_Club.m_pDivision->m_byKind == DIVISION_KIND_BOTTOM_OTHER) {
        // Nothing is sold, but a record that announces the part gets it.
        if (pHuman && pWriter)
            pWriter->WriteZeros(CLUB_FACILITY_ROWS * 12);
        return;
    }
    const bool bLateYear = IsLateYearWindow(Today());
    for (int r = 0; r < CLUB_FACILITY_ROWS; ++r) {
        // A computer club sells at the standard prices: its buyers are the
        // standard ones, with no stock or price of a human's to weigh.
        const MERCHANDISEROW* pRow = pHuman ? nullptr : MerchandiseRow(r);
        int nBuyers = pHuman ? GetExpectedBuyers(r, nCrowd)
                             : (pRow ? std::max(StandardBuyers(*pRow, r, nCrowd, m_Club.m_pDivision), 0) : 0);
        if (r < 10 && bLateYear)
            nBuyers = static_cast<int>(nBuyers * 1.25);
        int32_t nCost = 0, nPrice = 0;
        if (pHuman)
            GetFacilityPrices(r, nCost, nPrice);
        else if (pRow) {
            nCost = pRow->nStandardCost;
            nPrice = pRow->nStandardPrice;
        }
        m_Club.AddFinanceTransaction(kFacilityCategories[r], static_cast<int32_t>(nPrice * 0.01 * nBuyers),
                                     static_cast<int32_t>(nCost * 0.01 * nBuyers), dwItem);
        const int32_t nProfit = Clamp32(static_cast<int64_t>(nPrice - nCost) * nBuyers);
        if (pHuman) {
            CTicketPrices(*pHuman).SetTicketField(r, TICKET_FIELD_LAST_BUYERS, nBuyers);
            CTicketPrices(*pHuman).SetTicketField(r, TICKET_FIELD_LAST_PROFIT, nProfit);
            AddToSeasonTotals(*pHuman, r, nBuyers, nProfit);
        }
        if (pHuman && pWriter) {
            pWriter->WriteU32(static_cast<uint32_t>(nBuyers));
            pWriter->WriteI32(nProfit);
            pWriter->WriteU32(static_cast<uint32_t>(nPrice));
        }
    }
}

uint16_t CMatchdaySales::GetMatchdayCostUnits(int nRow, int nCrowd) const
{
    const MATCHDAYCOSTROW* pRow = CostRow(nRow);
    if (!pRow)
        return 0;
    return CostUnits(*pRow, nRow, nCrowd,
                     [this](int nType, int nSize) { return CountFinishedFacilities(nType, nSize); });
}

void CMatchdaySales::BookMatchdayCosts(CBinaryWriter* pWriter, int nCrowd, uint32_t dwItem)
{
    const bool bHuman = Root() && Root()->GetSaveGameForClub(&m_Club);
    const FinishedFacilities facilities(m_Club.m_pGround);
    const auto count = [&facilities](int nType, int nSize) { return facilities.Count(nType, nSize); };
    for (int r = 0; r < CLUB_MATCHDAY_COST_ROWS; ++r) {
        const MATCHDAYCOSTROW* pRow = CostRow(r);
        const int32_t nAmount =
            pRow ? Clamp32(static_cast<int64_t>(CostUnits(*pRow, r, nCrowd, count)) * pRow->nUnitAmount) : 0;
        m_Club.AddFinanceTransaction(kFirstCostCategory + r, 0, nAmount, dwItem);
        if (bHuman && pWriter)
            pWriter->WriteI32(nAmount);
    }
}

void CMatchdaySales::UpdateGroundFacilityTotals()
{
    CSaveGame* pHuman = Root() ? Root()->GetSaveGameForClub(&m_Club) : nullptr;
    if (!pHuman)
        return;
    for (int r = 0; r < CLUB_FACILITY_ROWS; ++r) {
        int64_t nStock = 0;
        if (const MERCHANDISEROW* pRow = MerchandiseRow(r))
            for (const FACILITYENTRY& entry : pRow->Entries)
                if (entry.nValue > 0)
                    nStock += static_cast<int64_t>(entry.nValue) * CountFinishedFacilities(entry.nKind, entry.nLevel);
        CTicketPrices(*pHuman).SetTicketField(r, TICKET_FIELD_STOCK, Clamp32(nStock));
    }
}

void CMatchdaySales::DoWeeklyFacilitySales()
{
    if (m_Club.m_pDivision && m_Club.m_pDivision->m_byKind == DIVISION_KIND_BOTTOM_OTHER)
        return;
    CSaveGame* pHuman = Root() ? Root()->GetSaveGameForClub(&m_Club) : nullptr;
    const bool bLateYear = IsLateYearWindow(Today());
    int32_t anBuyers[CLUB_FACILITY_ROWS] = {};
    int32_t anProfit[CLUB_FACILITY_ROWS] = {};
    const int nAttendance = m_Club.GetAttendanceCapacity();
    // Every club's week: the table and the club's standing are read once
    // for its rows. A computer club prices by its standing: the bigger the
    // club, the dearer.
    const CGameTables* pTables = Tables();
    const size_t nRows = pTables ? pTables->GetMerchandise().size() : 0;
    // NOLINTNEXTLINE(bugprone-integer-division): steps of ten
    const double dStandingMarkUp = ((m_Club.m_bySupportLevel + m_Club.m_byReputation) / 10 - 10) * 0.01;
    for (int r = 0; r < CLUB_SALES_ROWS; ++r) {
        const int nVisitors = static_cast<int>(nAttendance * (4 + plat::rand() % 7) * 0.01);
        const MERCHANDISEROW* pRow =
            static_cast<size_t>(r) < nRows ? &pTables->GetMerchandise()[static_cast<size_t>(r)] : nullptr;
        // A computer club's buyers see the standard price (its own only
        // sets what they pay): no stock or price of a human's to weigh.
        int nBuyers = pHuman ? GetExpectedBuyers(r, nVisitors)
                             : (pRow ? std::max(StandardBuyers(*pRow, r, nVisitors, m_Club.m_pDivision), 0) : 0);
        if (bLateYear)
            nBuyers = static_cast<int>(nBuyers * 1.25);
        int32_t nCost = 0, nPrice = 0;
        if (pHuman)
            GetFacilityPrices(r, nCost, nPrice);
        else if (pRow) {
            nCost = pRow->nStandardCost;
            nPrice = nCost + static_cast<int32_t>(dStandingMarkUp * nCost);
        }
        m_Club.AddFinanceTransaction(kFirstSalesCategory + r, static_cast<int32_t>(nPrice * 0.01 * nBuyers),
                                     static_cast<int32_t>(nCost * 0.01 * nBuyers));
        anBuyers[r] = nBuyers;
        anProfit[r] = Clamp32(static_cast<int64_t>(nPrice - nCost) * nBuyers);
        if (pHuman)
            AddToSeasonTotals(*pHuman, r, nBuyers, anProfit[r]);
    }
    if (!pHuman)
        return;
    char szName[32];
    std::snprintf(szName, sizeof(szName), "Temp%d.wmh", m_Club.m_wClubId);
    FILE* pFile = plat::openFile(szName, "ab");
    if (!pFile) {
        DebugLog(0, "[CClubDatabase::DoWeeklyFacilitySales] Cannot write %s", szName);
        return;
    }
    CBinaryWriter writer(pFile);
    for (int r = 0; r < CLUB_FACILITY_ROWS; ++r) {
        writer.WriteU32(static_cast<uint32_t>(r < CLUB_SALES_ROWS ? anBuyers[r] : 0));
        writer.WriteI32(r < CLUB_SALES_ROWS ? anProfit[r] : 0);
        writer.WriteU32(static_cast<uint32_t>(CTicketPrices::Of(*pHuman).GetTicketField(r, TICKET_FIELD_PRICE)));
    }
    if (writer.Failed())
        DebugLog(0, "[CClubDatabase::DoWeeklyFacilitySales] %s is not complete", szName);
    std::fclose(pFile);
}

// ---- what a month of matches should bring (the human's projection) ----

bool CMatchdaySales::IsHomeOnOwnGround(const CCupFixturesDatabase& tie) const
{
    // A tie's ground is drawn with it: the home club's own unless its round
    // is played at a neutral venue.
    return tie.GetHomeClubID() == m_Club.m_wClubId &&
           (tie.GetGroundID() == 0 || tie.GetGroundID() == m_Club.m_wHomeGroundId);
}

int CMatchdaySales::CountHomeMatchesInMonth(int nMonth, bool bCupsOnly, const CDate* pFrom) const
{
    int nCount = 0;
    ForEachHomeMatchInMonth(nMonth, pFrom, [&](const CDate&, const CClubDatabase*, int nKind) {
        nCount += !bCupsOnly || nKind != MATCHKIND_LEAGUE;
    });
    return nCount;
}

namespace {

// Every home match of the club at its own ground: visit(day, played, opponent, kind).
template <typename VISIT>
void ForEachOwnGroundMatch(const CMatchdaySales& sales, const CClubDatabase& club, const CDatabaseHandler* pRoot,
                           VISIT visit)
{
    auto opponent = [pRoot](ID_CLUB id) { return pRoot ? pRoot->GetClubFromID(id) : nullptr; };
    const CXList noTies;
    for (const CXList* pTies :
         {club.m_pCountry ? &club.m_pCountry->GetCupFixtures() : &noTies, pRoot ? &pRoot->GetCupFixtures() : &noTies})
        for (const CCupFixturesDatabase* p : pTies->Items<CCupFixturesDatabase>())
            if (sales.IsHomeOnOwnGround(*p))
                visit(p->GetDate(), p->IsPlayed(), opponent(p->GetAwayClubID()), GetCupMatchKind(p->GetCupNumber()));
    if (club.m_pDivision)
        for (const CDivisionFixturesDatabase* p : club.m_pDivision->m_lstFixtures.Items<CDivisionFixturesDatabase>())
            if (p->GetHomeClubID() == club.m_wClubId)
                visit(p->GetDate(), p->IsPlayed(), opponent(p->GetAwayClubID()), MATCHKIND_LEAGUE);
}

}  // namespace

void CMatchdaySales::ForEachHomeMatchInMonth(int nMonth, const CDate* pFrom, const HOMEMATCHVISIT& visit) const
{
    ForEachOwnGroundMatch(*this, m_Club, Root(),
                          [&](const CDate& day, bool bPlayed, const CClubDatabase* pOpponent, int nKind) {
                              if (day.GetMonth() == nMonth && (!pFrom || (!bPlayed && !(day < *pFrom))))
                                  visit(day, pOpponent, nKind);
                          });
}

void CMatchdaySales::ForEachHomeMatchToPlay(const HOMEMATCHVISIT& visit) const
{
    ForEachOwnGroundMatch(*this, m_Club, Root(),
                          [&](const CDate& day, bool bPlayed, const CClubDatabase* pOpponent, int nKind) {
                              if (!bPlayed)
                                  visit(day, pOpponent, nKind);
                          });
}

void CMatchdaySales::ProjectFacilityMatchIncome(int nCategory, int nMonth, int64_t& nIncome, int64_t& nExpense,
                                                const CDate* pFrom) const
{
    const int* pEnd = kFacilityCategories + CLUB_FACILITY_ROWS;
    const int* pRow = std::find(kFacilityCategories, pEnd, nCategory);
    const CSaveGame* pHuman = Root() ? Root()->GetSaveGameForClub(&m_Club) : nullptr;
    if (pRow == pEnd || !pHuman)
        return;
    const int nRow = static_cast<int>(pRow - kFacilityCategories);
    int32_t nCost = 0, nPrice = 0;
    GetFacilityPrices(nRow, nCost, nPrice);
    // Each home match sells to the crowd its gate is projected to draw.
    ForEachHomeMatchInMonth(nMonth, pFrom, [&](const CDate& day, const CClubDatabase* pOpponent, int nKind) {
        const int nBuyers =
            GetExpectedBuyers(nRow, CTicketPrices::Of(*pHuman).ProjectMatchGate(day, nKind, pOpponent, nullptr));
        nIncome += static_cast<int64_t>(nPrice) * nBuyers / 100;
        nExpense += static_cast<int64_t>(nCost) * nBuyers / 100;
    });
}

int64_t CMatchdaySales::ProjectCategoryMatchIncome(int nCategory, int nMonth, const CDate* pFrom) const
{
    const int nRow = nCategory - kFirstCostCategory;
    const MATCHDAYCOSTROW* pRow = CostRow(nRow);
    const CSaveGame* pHuman = Root() ? Root()->GetSaveGameForClub(&m_Club) : nullptr;
    if (!pRow || !pHuman)
        return 0;
    int64_t nCost = 0;
    ForEachHomeMatchInMonth(nMonth, pFrom, [&](const CDate& day, const CClubDatabase* pOpponent, int nKind) {
        const int nCrowd = CTicketPrices::Of(*pHuman).ProjectMatchGate(day, nKind, pOpponent, nullptr);
        nCost += static_cast<int64_t>(pRow->nUnitAmount) * GetMatchdayCostUnits(nRow, nCrowd);
    });
    return nCost;
}

void CMatchdaySales::GetProjectedMatchIncome(int nCategory, int nMonth, int64_t& nIncome, int64_t& nExpense) const
{
    const int nRow = nCategory - kFirstSalesCategory;
    if (nRow < 0 || nRow >= CLUB_SALES_ROWS || !Root() || !Root()->GetSaveGameForClub(&m_Club))
        return;
    // The middle of the weekly draw of visitors (4 to 10 per cent): a
    // projection draws no random numbers, so that it leaves the world's alone.
    const int nVisitors = static_cast<int>(m_Club.GetAttendanceCapacity() * 7 * 0.01);
    int nBuyers = GetExpectedBuyers(nRow, nVisitors);
    if (nMonth == 11 || nMonth == 12)
        nBuyers = static_cast<int>(nBuyers * 1.25);
    int32_t nCost = 0, nPrice = 0;
    GetFacilityPrices(nRow, nCost, nPrice);
    nIncome += static_cast<int64_t>(nPrice * 0.01 * nBuyers * 4.0);
    nExpense += static_cast<int64_t>(nCost * 0.01 * nBuyers * 4.0);
}
