// A human club's prices: the 17 match-day rows (cost, price, stock and what
// they sold), the ticket prices of each stand and section, the ticket
// policy, season tickets, and the gate of a home match worked out stand by
// stand from those prices.
#include "world/money/CTicketPrices.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/DebugLog.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/grounds/CComponentDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/money/CClubBooks.h"
#include "world/money/CMatchdaySales.h"

namespace {

// A price far below the standard cannot draw more than half as many again.
constexpr double kMostDemand = 1.5;
// The share of the still empty seats a cheap season ticket sells.
constexpr double kCheapSeasonShare = 0.5;

// Sums are kept in 64 bits and stop at the 32-bit limits here instead of wrapping round to the
// other sign.
int32_t Clamp32(int64_t n)
{
    return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

// How many more (above 1) or fewer fans a price draws than the standard.
double PriceDemand(int nStandard, int nPrice)
{
    // Without a standard there is nothing to compare with, so the price has no effect on demand.
    if (nStandard <= 0)
        return 1.0;
    // A free ticket draws the most allowed, and the division below never sees a zero.
    if (nPrice <= 0)
        return kMostDemand;
    // The ratio is squared, so demand falls faster than the price rises: a standard of 20 against
    // 25 gives 0.8 * 0.8 = 0.64. A price of 10 would give 4 and is held at 1.5.
    const double dRatio = static_cast<double>(nStandard) / nPrice;
    return std::min(dRatio * dRatio, kMostDemand);
}

// Each section of each open stand (neither closed nor being built) that
// holds seats: visit(stand slot, section, seats).
template <typename VISIT>
void ForEachOpenSection(const CClubDatabase* pClub, VISIT visit)
{
    // A null club or ground ends the loop before it starts, so visit is not called.
    const CGroundDatabase* pGround = pClub ? pClub->m_pGround : nullptr;
    for (int s = 0; pGround && s < STAND_SIDES; ++s) {
        const CComponentDatabase* pStand = pGround->GetStandOnSide(s);
        if (!pStand || !pStand->IsFinished())
            continue;
        for (int nSection = 0; nSection < STAND_SECTIONS; ++nSection)
            if (const int nSeats = pStand->GetSectionSeats(nSection); nSeats > 0)
                visit(s, nSection, nSeats);
    }
}

// Turns stand and section into the index of a price entry, or -1 when an argument is out of range.
// The field is not part of the index but is checked here, because the callers use it as an offset
// inside the entry.
int StandPriceEntry(int nStand, int nSection, int nField)
{
    const int nEntry = nStand * STAND_SECTIONS + nSection;
    if (nStand < 0 || nSection < 0 || nSection >= STAND_SECTIONS || nEntry >= STAND_PRICE_ENTRIES || nField < 0 ||
        nField >= STAND_PRICE_BYTES / 2)
        return -1;
    return nEntry;
}

uint16_t PriceIn(const STANDPRICES& prices, int nStand, int nSection, int nField)
{
    const int nEntry = StandPriceEntry(nStand, nSection, nField);
    if (nEntry < 0)
        return 0;
    const uint8_t* p = prices[nEntry] + nField * 2;
    // Prices are stored low byte first: the bytes 44 and 1 give 44 + 256 = 300. SetPriceIn writes
    // the same order.
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void SetPriceIn(STANDPRICES& prices, int nStand, int nSection, int nField, uint16_t wValue)
{
    const int nEntry = StandPriceEntry(nStand, nSection, nField);
    if (nEntry < 0)
        return;
    prices[nEntry][nField * 2] = static_cast<uint8_t>(wValue);
    prices[nEntry][nField * 2 + 1] = static_cast<uint8_t>(wValue >> 8);
}

uint16_t ScaledPrice(uint16_t wPrice, float fFactor)
{
    // The clamp comes before the cast, since converting a float outside the 16-bit range is
    // undefined. Fractions are dropped: 150 at 1.01 is 151.5 and becomes 151.
    return static_cast<uint16_t>(std::clamp(static_cast<float>(wPrice) * fFactor, 0.0f, 65535.0f));
}

// Null when there is no handler or the table is shorter than the row asked for, so callers have to
// test the result.
const MERCHANDISEROW* StandardRow(const CDatabaseHandler* pHandler, int nRow)
{
    if (!pHandler || nRow < 0 || nRow >= static_cast<int>(pHandler->GetGameTables().GetMerchandise().size()))
        return nullptr;
    return &pHandler->GetGameTables().GetMerchandise()[static_cast<size_t>(nRow)];
}

}  // namespace

int32_t CTicketPrices::GetTicketField(int nRow, int nField) const
{
    if (nRow < 0 || nRow >= TICKET_ROWS || nField < 0 || nField >= TICKET_ROW_BYTES / 4)
        return 0;
    const uint8_t* p = m_Human.m_abyTickets[nRow] + nField * 4;
    // The top byte is widened to unsigned before the shift, because a value of 128 or more would
    // otherwise run into the sign bit of an int.
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void CTicketPrices::SetTicketField(int nRow, int nField, int32_t nValue)
{
    if (nRow < 0 || nRow >= TICKET_ROWS || nField < 0 || nField >= TICKET_ROW_BYTES / 4)
        return;
    uint8_t* p = m_Human.m_abyTickets[nRow] + nField * 4;
    // Shifting the unsigned copy gives the same four bytes for negative values, which
    // GetTicketField turns back into the same number.
    const auto dw = static_cast<uint32_t>(nValue);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(dw >> (8 * i));
}

uint16_t CTicketPrices::GetStandPrice(int nStand, int nSection, int nField) const
{
    return PriceIn(m_Human.m_abyStandPrices, nStand, nSection, nField);
}

void CTicketPrices::SetStandPrice(int nStand, int nSection, int nField, uint16_t wValue)
{
    SetPriceIn(m_Human.m_abyStandPrices, nStand, nSection, nField, wValue);
}

int CTicketPrices::GetTicketType(int nKind)
{
    switch (nKind) {
    case 0:
        return STAND_PRICE_LEAGUE;
    case 1:
    // Kinds 1 and 2 share the cup price. Kind 0 is the league, the one kind for which WorkOutGate
    // counts season-ticket holders.
    case 2:
        return STAND_PRICE_CUP;
    case 3:
        return STAND_PRICE_FRIENDLY;
    default:
        DebugLog(1, "[CSaveGame::GetTicketType] Unknown Ticket Type to convert assuming League Ticket Type!");
        return STAND_PRICE_LEAGUE;
    }
}

int CTicketPrices::GetStandardTicketPrices(int nStand, int nField) const
{
    // The range check relies on the price fields being numbered in one run from friendly to
    // season, as does the loop in PriceStands.
    if (nField < STAND_PRICE_FRIENDLY || nField > STAND_PRICE_SEASON) {
        DebugLog(1, "[CSaveGame::GetStandardTicketPrices] Unknown TICKET_? Type!");
        return 0;
    }
    const CGroundDatabase* pGround = m_Human.m_pClub ? m_Human.m_pClub->m_pGround : nullptr;
    const CComponentDatabase* pStand = pGround ? pGround->GetStandOnSide(nStand) : nullptr;
    if (!pStand)
        return 0;
    const int nPrice =
        pStand->GetStandardTicketPrice(m_Human.m_pClub->m_bySupportLevel + m_Human.m_pClub->m_byReputation) & 0xFFFF;
    if (nField != STAND_PRICE_SEASON)
        return nPrice;
    // A season ticket costs one match for each home match of the season.
    const int nClubs = m_Human.m_pClub->m_pDivision ? m_Human.m_pClub->m_pDivision->GetClubCount() : 0;
    // A division of 18 clubs has 17 home matches, so a standard of 20 makes a season ticket of
    // 340. Without a division the result is 0.
    return std::max(nClubs - 1, 0) * nPrice;
}

void CTicketPrices::SetStandTicketPrice(int nField, int nStand, int nSection, uint16_t wPrice, float fFactor)
{
    SetStandPrice(nStand, nSection, nField, ScaledPrice(wPrice, fFactor));
}

void CTicketPrices::SetStandPrices(float fFactor)
{
    PriceStands(m_Human.m_abyStandPrices, fFactor);
}

// Fills whichever table it is given, so the same code sets the live prices and the copy used for a
// projection. Stands still being built are priced too; sides without a stand stay at 0.
void CTicketPrices::PriceStands(STANDPRICES& prices, float fFactor) const
{
    std::memset(prices, 0, sizeof(STANDPRICES));
    for (int s = 0; s < STAND_SIDES; ++s) {
        const CGroundDatabase* pGround = m_Human.m_pClub ? m_Human.m_pClub->m_pGround : nullptr;
        if (!pGround || !pGround->GetStandOnSide(s))
            continue;
        for (int nSection = 0; nSection < STAND_SECTIONS; ++nSection)
            for (int nField = STAND_PRICE_FRIENDLY; nField <= STAND_PRICE_SEASON; ++nField) {
                // Clamped before the cast to 16 bits, since a season price multiplied by the
                // number of matches may not fit.
                const int nStandard = std::clamp(GetStandardTicketPrices(s, nField), 0, 65535);
                SetPriceIn(prices, s, nSection, nField, ScaledPrice(static_cast<uint16_t>(nStandard), fFactor));
            }
    }
}

// Policy 1 raises prices, 2 keeps the standard and 3 lowers them. For other values it returns
// false and leaves fFactor alone, which callers take to mean that the stored prices stand.
bool CTicketPrices::GetTicketPolicyFactor(int nFanConfidence, float& fFactor) const
{
    const uint8_t byPolicy = m_Human.GetDelegation(6);
    if (byPolicy < 1 || byPolicy > 3 || !m_Human.m_pClub)
        return false;
    const int nClubs = m_Human.m_pClub->m_pDivision ? m_Human.m_pClub->m_pDivision->GetClubCount() : 0;
    // The step grows with league position and fan confidence and is at least 1 percent. With 18
    // clubs, third place and a confidence of 20 it is 9 - 3 + 20 + 1 = 27, so the factor is 1.027
    // or 0.973.
    const float fStep =
        static_cast<float>(std::max(10, nClubs / 2 - m_Human.m_pClub->m_byLeaguePosition + nFanConfidence + 1)) *
        0.001f;
    fFactor = byPolicy == 1 ? 1.0f + fStep : byPolicy == 2 ? 1.0f : 1.0f - fStep;
    return true;
}

// Without a policy the prices set by hand are left as they are.
void CTicketPrices::ApplyTicketPolicy()
{
    float fFactor = 1.0f;
    if (m_Human.m_pClub && GetTicketPolicyFactor(m_Human.m_pClub->m_nFanConfidence, fFactor))
        SetStandPrices(fFactor);
}

void CTicketPrices::KeepTicketPriceRatio()
{
    for (int r = 0; r < TICKET_ROWS; ++r) {
        const MERCHANDISEROW* pRow = StandardRow(Root(), r);
        if (!pRow || pRow->nStandardCost == 0)
            continue;  // no standard pair to keep the ratio of
        // The club's own cost is scaled by standard price over standard cost: a cost of 12 with
        // standards of 10 and 25 gives 30. Multiplying first, in 64 bits, keeps precision and
        // avoids overflow.
        SetTicketField(r, TICKET_FIELD_PRICE,
                       Clamp32(static_cast<int64_t>(GetTicketField(r, TICKET_FIELD_COST)) * pRow->nStandardPrice /
                               pRow->nStandardCost));
    }
}

// Sets the product prices from the standard ones and the club's level, without looking at the cost
// in the row.
void CTicketPrices::SetStandardTicketPrices()
{
    const int nLevel = m_Human.m_pClub ? m_Human.m_pClub->m_bySupportLevel + m_Human.m_pClub->m_byReputation : 0;
    for (int r = 0; r < TICKET_ROWS; ++r) {
        const MERCHANDISEROW* pRow = StandardRow(Root(), r);
        if (!pRow)
            continue;
        const int32_t s = pRow->nStandardPrice;
        // NOLINTNEXTLINE(bugprone-integer-division): steps of ten
        const auto nStep = static_cast<int32_t>((nLevel / 10 - 10) * 0.01 * s);
        // At level 85 the whole tens give 8 - 10 = -2 percent, so a standard price of 100 becomes
        // 98 and is sold at 245.
        SetTicketField(r, TICKET_FIELD_PRICE, static_cast<int32_t>((s + nStep) * 2.5));
    }
}

// Mode 1 follows the club's level, modes 2 and 3 follow the cost, and other modes leave the prices
// untouched.
void CTicketPrices::ApplyProductPricing()
{
    const uint8_t byMode = m_Human.GetDelegation(SAVEGAME_DELEGATION_PRODUCT_PRICES);
    if (byMode == 1)
        SetStandardTicketPrices();
    else if (byMode == 2 || byMode == 3)
        KeepTicketPriceRatio();
}

// Starts the tables afresh: the product rows are zeroed first, so fields other than cost and price
// begin at 0, and the stands get their standard prices with a factor of 1.
void CTicketPrices::SetUpTicketTables()
{
    std::memset(m_Human.m_abyTickets, 0, sizeof(m_Human.m_abyTickets));
    for (int r = 0; r < TICKET_ROWS; ++r)
        if (const MERCHANDISEROW* pRow = StandardRow(Root(), r))
            SetTicketField(r, TICKET_FIELD_COST, pRow->nStandardCost);
    SetStandardTicketPrices();
    if (m_Human.m_pClub)
        m_Human.m_pClub->UpdateGroundFacilityTotals();
    SetStandPrices(1.0f);
    ClearAttendanceTrend();
}

// Works out a gate without booking money, posting news or changing the club. Both projections go
// through here and differ in the fan confidence they pass in.
int CTicketPrices::GateAtConfidence(int nFanConfidence, int nKind, const CClubDatabase* pOpponent,
                                    int32_t* pnReceipts) const
{
    // Set before the first return, so the caller reads 0 receipts when there is no club.
    if (pnReceipts)
        *pnReceipts = 0;
    if (!m_Human.m_pClub)
        return 0;
    // The policy's prices are set on the day, so on a copy here.
    STANDPRICES prices;
    std::memcpy(prices, m_Human.m_abyStandPrices, sizeof(prices));
    float fFactor = 1.0f;
    if (GetTicketPolicyFactor(nFanConfidence, fFactor))
        PriceStands(prices, fFactor);
    int64_t nReceipts = 0;
    const int64_t nCrowd = WorkOutGate(prices, nFanConfidence, pOpponent, nKind, nullptr, nReceipts);
    if (pnReceipts)
        *pnReceipts = Clamp32(nReceipts);
    return static_cast<int>(std::min<int64_t>(nCrowd, INT32_MAX));
}

int CTicketPrices::ProjectMatchGate(const CDate& day, int nKind, const CClubDatabase* pOpponent,
                                    int32_t* pnReceipts) const
{
    if (pnReceipts)
        *pnReceipts = 0;
    if (!m_Human.m_pClub)
        return 0;
    // Uses the confidence expected on the match day, whereas GetProjectedTicketIncome takes
    // today's.
    return GateAtConfidence(CClubBooks::Of(*m_Human.m_pClub).ProjectFanConfidence(day), nKind, pOpponent, pnReceipts);
}

int32_t CTicketPrices::GetProjectedTicketIncome(int nKind, const CClubDatabase* pOpponent) const
{
    int32_t nReceipts = 0;
    if (m_Human.m_pClub)
        GateAtConfidence(m_Human.m_pClub->m_nFanConfidence, nKind, pOpponent, &nReceipts);
    return nReceipts;
}

void CTicketPrices::UpdateAttendanceTrend(int32_t nValue)
{
    // Zero stands for no earlier value, so the first crowd is just stored and no change is worked
    // out.
    if (m_Human.m_anAttendanceTrend[0] == 0) {
        m_Human.m_anAttendanceTrend[0] = nValue;
        return;
    }
    // Averages the latest change with the old trend, and must run before the last value is
    // overwritten. From 20,000 with a trend of 1,000, a crowd of 23,000 gives (3,000 + 1,000) / 2
    // = 2,000.
    m_Human.m_anAttendanceTrend[1] =
        Clamp32((static_cast<int64_t>(nValue) - m_Human.m_anAttendanceTrend[0] + m_Human.m_anAttendanceTrend[1]) / 2);
    m_Human.m_anAttendanceTrend[0] = nValue;
}

// Changes nothing in the club. pSold may be null; otherwise it needs room for an entry per stand
// section and should be zeroed by the caller, as closed or seatless sections are not written.
int32_t CTicketPrices::SellSeasonTickets(uint16_t* pSold) const
{
    if (!m_Human.m_pClub)
        return 0;
    // The rating counts up to 70, so loyal buyers take at most 70 percent of the seats.
    const double dLevel = std::min(m_Human.m_pClub->GetClubRating(), 70) * 0.01;
    int64_t nIncome = 0;
    ForEachOpenSection(m_Human.m_pClub, [&](int s, int nSection, int nSeats) {
        const int nStandard = GetStandardTicketPrices(s, STAND_PRICE_SEASON);
        const int nPrice = GetStandPrice(s, nSection, STAND_PRICE_SEASON);
        // The loyal part of the club's support buys, fewer the dearer the ticket.
        int nSold = std::min(nSeats, static_cast<int>(nSeats * dLevel * std::min(PriceDemand(nStandard, nPrice), 1.0)));
        // A ticket under its standard price tempts some of the rest.
        if (nStandard > nPrice && nStandard > 0)
            nSold += static_cast<int>((nSeats - nSold) * (1.0 - static_cast<double>(nPrice) / nStandard) *
                                      kCheapSeasonShare);
        // The count is stored in 16 bits, and the income uses the clamped number so that both
        // agree.
        nSold = std::clamp(nSold, 0, 65535);
        nIncome += static_cast<int64_t>(nSold) * nPrice;
        if (pSold)
            pSold[s * STAND_SECTIONS + nSection] = static_cast<uint16_t>(nSold);
    });
    return Clamp32(nIncome);
}

// Returns the income without booking it. A projection leaves the stored sales alone; otherwise the
// sold counts go into the stand table, where WorkOutGate reads them as holders.
int32_t CTicketPrices::ComputeSeasonTicketIncome(bool bProjection)
{
    uint16_t awSold[STAND_PRICE_ENTRIES] = {};
    const int32_t nIncome = SellSeasonTickets(awSold);
    if (!bProjection)
        for (int e = 0; e < STAND_PRICE_ENTRIES; ++e)
            if (awSold[e])
                SetStandPrice(e / STAND_SECTIONS, e % STAND_SECTIONS, STAND_PRICE_SOLD, awSold[e]);
    return nIncome;
}

// The shared calculation behind real and projected gates. The club must not be null, since it is
// used unchecked; both callers test it first. pStands may be null when just the totals are wanted.
int64_t CTicketPrices::WorkOutGate(const STANDPRICES& prices, int nFanConfidence, const CClubDatabase* pOpponent,
                                   int nKind, STANDATTENDANCE* pStands, int64_t& nReceipts) const
{
    const int nField = GetTicketType(nKind);
    const double dFactor = CClubBooks::Of(*m_Human.m_pClub).GetAttendanceFactor(pOpponent, nKind, nFanConfidence);
    int64_t nAttendance = 0;
    nReceipts = 0;
    ForEachOpenSection(m_Human.m_pClub, [&](int s, int nSection, int nSeats) {
        const int nStandard = GetStandardTicketPrices(s, nField);
        // Season-ticket holders come to every league match and have paid.
        const int nHolders = nKind == 0 ? std::min<int>(PriceIn(prices, s, nSection, STAND_PRICE_SOLD), nSeats) : 0;
        const int nPrice = PriceIn(prices, s, nSection, nField);
        // Holders already have their seats, so match tickets are sold for what is left.
        const int nFree = nSeats - nHolders;
        // With 1,000 seats, 200 holders, a factor of 0.5 and a demand of 0.64, 800 * 0.5 * 0.64 =
        // 256 pay and 456 attend. The clamp matters when a low price pushes demand past the free
        // seats.
        const int nPaying = std::clamp(static_cast<int>(dFactor * nFree * PriceDemand(nStandard, nPrice)), 0, nFree);
        if (pStands) {
            STANDATTENDANCE& out = pStands[s * STAND_SECTIONS + nSection];
            // The 16-bit limit applies to the stand record; the total below adds the full number.
            out.wAttendance = static_cast<uint16_t>(std::min(nPaying + nHolders, 65535));
            out.dwIncome = static_cast<uint32_t>(static_cast<int64_t>(nPaying) * nPrice);
        }
        nAttendance += nPaying + nHolders;
        nReceipts += static_cast<int64_t>(nPaying) * nPrice;
    });
    return nAttendance;
}

// Plays out the gate of a real match and changes the club: it books the receipts, posts the news,
// and updates fan confidence and the attendance trend. Call it once per match; GateAtConfidence
// answers the same question without these effects.
int CTicketPrices::GetMatchAttendance(CClubDatabase* pOpponent, int nKind, int32_t* pnReceipts,
                                      STANDATTENDANCE* pStands)
{
    if (!m_Human.m_pClub)
        return 0;
    // Has to come before WorkOutGate, which reads the live prices this may replace.
    ApplyTicketPolicy();
    // Zeroed, so sections that are closed or have no seats are reported with no crowd and no
    // income.
    STANDATTENDANCE aStands[STAND_SIDES * STAND_SECTIONS] = {};
    int64_t nIncome = 0;
    const int64_t nAttendance =
        WorkOutGate(m_Human.m_abyStandPrices, m_Human.m_pClub->m_nFanConfidence, pOpponent, nKind, aStands, nIncome);
    const int32_t nReceipts = Clamp32(nIncome);
    CClubBooks(*m_Human.m_pClub).BookGate(pOpponent, nKind, nReceipts);
    if (pnReceipts)
        *pnReceipts = nReceipts;
    // The caller's array must hold an entry for each section of each side, because the whole block
    // is copied.
    if (pStands)
        std::copy(std::begin(aStands), std::end(aStands), pStands);
    m_Human.PostNews(NEWS_GATE, m_Human.m_pClub);
    // Comes after the gate is worked out, so this crowd rests on the confidence the fans had
    // before the match.
    m_Human.m_pClub->UpdateFanConfidence(CClubBooks::kHomeGateFanModifier);
    const int nCrowd = static_cast<int>(std::min<int64_t>(nAttendance, INT32_MAX));
    UpdateAttendanceTrend(nCrowd);
    return nCrowd;
}
