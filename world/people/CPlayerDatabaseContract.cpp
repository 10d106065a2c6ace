// A player's contract: drawing one from his value, rating and position and
// the club and division, its time left and its worth.
#include "world/people/CPlayerDatabase.h"

#include <algorithm>
#include <cstring>

#include "common/DebugLog.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/countries/CDivisionDatabase.h"
#include "world/people/CManagerDatabase.h"
#include "world/people/PersonOwners.h"
#include "world/news/CNewspaperManager.h"
#include "platform/Random.h"

namespace {

// Bonus bits of the contract's clause word and their amount slots.
constexpr uint16_t kBonus08 = 0x08;
constexpr uint16_t kBonus10 = 0x10;
constexpr uint16_t kBonus20 = 0x20;
constexpr uint16_t kBonus40 = 0x40;
constexpr uint16_t kBonus80 = 0x80;
constexpr uint16_t kBonus100 = 0x100;
constexpr uint16_t kBonus200 = 0x200;
// Slot i holds the amount for bit 0x08 << i, so 0x40 pays from slot 3. The slots index adwBonus,
// which PackContract writes out in this order.
constexpr int kSlot08 = 0, kSlot10 = 1, kSlot20 = 2, kSlot40 = 3, kSlot80 = 4, kSlot100 = 5, kSlot200 = 6;
// Gives 0-99, so a test r < 35 passes for 35 of the hundred values. Each call uses up a random
// number, so adding, dropping or reordering calls changes later draws.
int Draw100() { return plat::rand() % 100; }

// The bonus amounts are divided by this, so it must not be 0. A missing division counts as level
// 4, the smallest amounts: 1000 stays 1000 at level 1 and becomes 250 at level 4.
int DivisionLevel(const CDivisionDatabase* pDivision)
{
    return pDivision ? std::clamp<int>(pDivision->m_byDivisionNumber, 1, 4) : 4;
}

// With no division or no country the answer is false, so callers treat such a player as able to go
// down a division.
bool IsLowestDivision(const CDivisionDatabase* pDivision)
{
    if (!pDivision || !pDivision->m_pCountry)
        return false;
    int nLowest = 0;
    for (const CDivisionDatabase* p : pDivision->m_pCountry->GetDivisions().Items<CDivisionDatabase>())
        if (p->m_byKind == DIVISION_KIND_LEAGUE)
            nLowest = std::max<int>(nLowest, p->m_byDivisionNumber);
    // Only league divisions raise nLowest; >= also accepts a division numbered beyond the last of
    // them.
    return pDivision->m_byDivisionNumber >= nLowest;
}

// League matches a club plays in the division's season; never below 21 so
// that a target of 20 + rand() % (M - 20) can always be drawn.
int SeasonMatches(const CDivisionDatabase* pDivision)
{
    const int nClubs = pDivision ? pDivision->GetClubCount() : 0;
    // Twenty clubs give 38 matches. With no division the sum is -2 and the floor of 21 applies,
    // which keeps the modulus in the target draws at 1 or more.
    return std::max(21, (nClubs - 1) * 2);
}

// The amounts of one positional bonus (before the division level divides
// them) by the player's position and standing.
struct BONUSAMOUNTS {
    // Low and High split at rating 80/81. The tables below fill these fields by position, and the
    // attacker's High comes before his Low, so a reordered field would silently swap amounts.
    int nDefender, nMidfielderLow, nMidfielderHigh, nAttackerHigh, nAttackerLow;  // attacking bonuses
};
// The keeper's High comes first here but the defender's Low does; the initialisers below depend on
// that order.
struct DEFENSIVEAMOUNTS {
    int nKeeperHigh, nKeeperLow, nDefenderLow, nDefenderHigh, nMidfielder;  // defensive bonuses
};
// GetContractWorth multiplies these amounts by an expected number of goals, while a target amount
// counts once, weighted by a percentage.
constexpr BONUSAMOUNTS kGoalBonusAmounts = {500, 600, 800, 1000, 800};
constexpr BONUSAMOUNTS kGoalsTargetAmounts = {10000, 12000, 16000, 20000, 16000};
constexpr DEFENSIVEAMOUNTS kCleanSheetBonusAmounts = {1000, 800, 600, 800, 500};
constexpr DEFENSIVEAMOUNTS kCleanSheetsTargetAmounts = {20000, 16000, 12000, 16000, 10000};
// A goals target lies in 25-35.
constexpr int kGoalsTargetLow = 25;
// rand() % 11 gives 0-10, hence 25 to 35 inclusive.
constexpr int kGoalsTargetSpan = 11;
constexpr int kMatchTargetLow = 20;

// A goal-scoring bonus: never for goalkeepers; a defender rarely. r is the
// draw 0-99; 0 when the draw fails.
int AttackingBonus(int nPosition, int nRating, int r, const BONUSAMOUNTS& a, const char* pszWhere)
{
    // The caller makes the draw, so one is used up even for a goalkeeper. With r = 40 a midfielder
    // rated 85 gets the high amount (40 < 50), but one rated 80 gets nothing (40 is not below 25).
    switch (nPosition) {
    case 0:
        return 0;
    case 1:
        return r < 2 ? a.nDefender : 0;
    case 2:
        return nRating < 81 ? (r < 25 ? a.nMidfielderLow : 0) : (r < 50 ? a.nMidfielderHigh : 0);
    case 3:
        return nRating > 80 ? (r < 75 ? a.nAttackerHigh : 0) : (r < 50 ? a.nAttackerLow : 0);
    default:
        // An unknown position is logged and earns nothing, so the caller leaves the clause bit and
        // slot unset.
        DebugLog(0, "%s Unknown Player Position", pszWhere);
        return 0;
    }
}

// A clean-sheet bonus: keepers and defenders; a midfielder rarely; never an
// attacker.
int DefensiveBonus(int nPosition, int nRating, int r, const DEFENSIVEAMOUNTS& a, const char* pszWhere)
{
    // Same rating split as the attacking bonuses, with the odds turned round by position: with r =
    // 60 a keeper rated 81 gets his high amount, while one rated 80 needs r below 50.
    switch (nPosition) {
    case 0:
        return nRating > 80 ? (r < 75 ? a.nKeeperHigh : 0) : (r < 50 ? a.nKeeperLow : 0);
    case 1:
        return nRating < 81 ? (r < 25 ? a.nDefenderLow : 0) : (r < 50 ? a.nDefenderHigh : 0);
    case 2:
        return r < 2 ? a.nMidfielder : 0;
    case 3:
        return 0;
    default:
        DebugLog(0, "%s Unknown Player Position", pszWhere);
        return 0;
    }
}

// The yearly cost of a target bonus the club expects at the percentage.
int32_t ExpectedTargetCost(uint32_t dwAmount, int nTarget, int nPercentage)
{
    // The target only switches the cost on or off; its size doesn't change the result. 16000 at 60
    // per cent costs 9600, and with target 0 nothing. The product is taken in 64 bits to avoid
    // overflow.
    return nTarget > 0 ? static_cast<int32_t>(static_cast<int64_t>(dwAmount) * nPercentage / 100) : 0;
}

}  // namespace

// Layout: words 0-3 fee, wage and dates, 4-10 the bonus slots, 11 the clauses and levels, 12 the
// targets. UnpackContract mirrors it, so the two must change together, and more than seven bonuses
// would run into word 11.
void CPlayerDatabase::PackContract(const PLAYERCONTRACT& c, uint32_t adwWords[13])
{
    adwWords[0] = c.dwSigningOnFee;
    adwWords[1] = c.dwYearlyWage;
    adwWords[2] = c.dwStartDate;
    adwWords[3] = c.dwEndDate;
    for (int i = 0; i < PLAYER_CONTRACT_BONUSES; ++i)
        adwWords[4 + i] = c.adwBonus[i];
    // Clauses take bits 0-15, level A 16-23 and level B 24-31. The casts come before the shifts so
    // that a level of 128 or more isn't shifted into the sign bit of an int.
    adwWords[11] = c.wClauses | (static_cast<uint32_t>(c.byClauseLevelA) << 16) |
                   (static_cast<uint32_t>(c.byClauseLevelB) << 24);
    // Three bytes are used; the top byte of the word stays 0 and UnpackContract ignores it.
    adwWords[12] = c.byGoalsTarget | (static_cast<uint32_t>(c.byBonusTarget) << 8) |
                   (static_cast<uint32_t>(c.byAppearancesTarget) << 16);
}

void CPlayerDatabase::UnpackContract(const uint32_t adwWords[13], PLAYERCONTRACT& c)
{
    // Clears the whole struct first, so a field that the words don't carry gets its default and
    // not an old value.
    c = PLAYERCONTRACT{};
    c.dwSigningOnFee = adwWords[0];
    c.dwYearlyWage = adwWords[1];
    c.dwStartDate = adwWords[2];
    c.dwEndDate = adwWords[3];
    for (int i = 0; i < PLAYER_CONTRACT_BONUSES; ++i)
        c.adwBonus[i] = adwWords[4 + i];
    c.wClauses = static_cast<uint16_t>(adwWords[11] & 0xFFFF);
    c.byClauseLevelA = static_cast<uint8_t>((adwWords[11] >> 16) & 0xFF);
    c.byClauseLevelB = static_cast<uint8_t>(adwWords[11] >> 24);
    c.byGoalsTarget = static_cast<uint8_t>(adwWords[12] & 0xFF);
    c.byBonusTarget = static_cast<uint8_t>((adwWords[12] >> 8) & 0xFF);
    c.byAppearancesTarget = static_cast<uint8_t>((adwWords[12] >> 16) & 0xFF);
}

// Only clubs not run by a human pay their own percentage; a human's club, or no club at all, pays
// the full going wage.
int CPlayerDatabase::ClubPayPercent(const CClubDatabase* pClub)
{
    if (!pClub || IsClubHumanManaged(pClub))
        return 100;
    return pClub->GetWagePayPercent();
}

uint32_t CPlayerDatabase::ContractWageForValue(uint32_t dwValue)
{
    // 52 weekly wages of 0.3 % of the value, on the money scale's steps.
    const int v = static_cast<int>(dwValue * 0.003);
    // (v + 12v) * 4 is 52v: a value of 1,000,000 gives v = 3000 and 156,000 before rounding. Even
    // the largest 32-bit value stays near 670 million here, so int is wide enough.
    return static_cast<uint32_t>(std::max(0, CDatabaseHandler::RoundMoneyValue((v + 12 * v) * 4)));
}

uint32_t CPlayerDatabase::ContractWageAtPay(uint32_t dwValue, int nPayPercent)
{
    const uint32_t dwGoing = ContractWageForValue(dwValue);
    // At full pay the going wage is returned as it is; any other percentage is applied to the
    // already rounded wage and rounded again.
    if (nPayPercent == 100)
        return dwGoing;
    return static_cast<uint32_t>(
        std::max(0, CDatabaseHandler::RoundMoneyValue(static_cast<int>(int64_t{dwGoing} * nPayPercent / 100))));
}

// Fills c only and leaves the player's own contract alone, so the result can serve as a yardstick,
// as in CheckContractRequest. Terms depend on a run of random draws, and two calls for the same
// player will usually differ.
void CPlayerDatabase::GenerateContract(PLAYERCONTRACT& c, CDivisionDatabase* pDivision, CClubDatabase* pClub,
                                       bool bBackdated) const
{
    // Null arguments fall back on the player's own division and club. Those may be null too, so
    // the code below still tests both.
    if (!pDivision)
        pDivision = m_pDivision;
    if (!pClub)
        pClub = m_pClub;
    c = PLAYERCONTRACT{};
    const CDate today = m_pDatabaseHandler ? m_pDatabaseHandler->GetGameDate() : CDate(1999, 7, 1);
    CDate start = today;
    // Moves the start back by 0 to 48 whole weeks, as if the contract were already running.
    if (bBackdated)
        start -= (plat::rand() % 49) * 7;
    c.dwStartDate = start.GetValue();
    // The end is counted from today and not from the start, so backdating lengthens the contract
    // without shortening the time left: 3 to 6 spans of 364 days, each exactly 52 weeks.
    c.dwEndDate = CDate(today.GetValue(), (3 + plat::rand() % 4) * 364).GetValue();

    c.dwYearlyWage = ContractWageAtPay(m_dwValue, ClubPayPercent(pClub));

    const int nLevel = DivisionLevel(pDivision);
    const bool bTop = pDivision && pDivision->m_byDivisionNumber == 1;
    const int nClubLevel = pClub ? pClub->m_byReputation : 0;
    const int nRating = m_byRating;
    const int nMatches = SeasonMatches(pDivision);

    // Clause bits 1, 2 and 4: the club, division and player tests.
    if (!bTop && Draw100() < (nClubLevel < 81 ? 30 : 60))
        c.wClauses |= 0x1;
    // The eligibility test comes before Draw100(), so no random number is used for a player who
    // can't have the clause. The first clause works the same way; the third is open to everyone.
    if (!IsLowestDivision(pDivision) && Draw100() < (bTop ? 75 : 20))
        c.wClauses |= 0x2;
    if (Draw100() < (nRating < 90 ? 35 : 60))
        c.wClauses |= 0x4;

    // Turns the rating into a band of 1-5 times nStep. A rating of 75 is band 4: with a step of
    // 2000 that is 8000, or 4000 once divided at level 2.
    auto bandAmount = [nRating](int nStep) {
        const int nBand = nRating < 30 ? 1 : nRating < 50 ? 2 : nRating < 70 ? 3 : nRating < 90 ? 4 : 5;
        return nBand * nStep;
    };
    int r = Draw100();
    if (r < (nRating < 85 ? 35 : 75)) {
        c.wClauses |= kBonus08;
        c.adwBonus[kSlot08] = static_cast<uint32_t>(bandAmount(2000) / nLevel);
    }
    // Bit 0x10 is drawn only in division 1, where nLevel is 1, so its amount is not reduced.
    if (bTop) {
        r = Draw100();
        if (r < (nRating < 60 ? 20 : 75)) {
            c.wClauses |= kBonus10;
            c.adwBonus[kSlot10] = static_cast<uint32_t>(bandAmount(4000) / nLevel);
        }
    }

    // 0x20 and 0x40: never for goalkeepers; a defender rarely.
    auto attacking = [&](const BONUSAMOUNTS& amounts) {
        // Draws anew on each call, so the per-goal bonus and the goals target are won or lost
        // independently.
        return AttackingBonus(m_byPosition, nRating, Draw100(), amounts, "[CPlayerDatabase::GenerateContract]");
    };
    int nAmount = attacking(kGoalBonusAmounts);
    // Zero means the draw failed or the position doesn't qualify; bit and slot then both stay
    // clear from the reset at the top.
    if (nAmount > 0) {
        c.wClauses |= kBonus20;
        c.adwBonus[kSlot20] = static_cast<uint32_t>(nAmount / nLevel);
    }
    nAmount = attacking(kGoalsTargetAmounts);
    if (nAmount > 0) {
        c.wClauses |= kBonus40;
        c.adwBonus[kSlot40] = static_cast<uint32_t>(nAmount / nLevel);
        c.byGoalsTarget = static_cast<uint8_t>(kGoalsTargetLow + plat::rand() % kGoalsTargetSpan);
    }
    // 0x80 and 0x100: keepers and defenders; a midfielder rarely; never an attacker.
    auto defensive = [&](const DEFENSIVEAMOUNTS& amounts) {
        return DefensiveBonus(m_byPosition, nRating, Draw100(), amounts, "[CPlayerDatabase::GenerateContract]");
    };
    nAmount = defensive(kCleanSheetBonusAmounts);
    if (nAmount > 0) {
        c.wClauses |= kBonus80;
        c.adwBonus[kSlot80] = static_cast<uint32_t>(nAmount / nLevel);
    }
    nAmount = defensive(kCleanSheetsTargetAmounts);
    if (nAmount > 0) {
        c.wClauses |= kBonus100;
        c.adwBonus[kSlot100] = static_cast<uint32_t>(nAmount / nLevel);
        // In a season of 38 matches this gives 20 to 37, always below the number of matches.
        c.byBonusTarget = static_cast<uint8_t>(kMatchTargetLow + plat::rand() % (nMatches - kMatchTargetLow));
    }
    r = Draw100();
    if (r < (nRating < 71 ? 10 : 50)) {
        c.wClauses |= kBonus200;
        // Capped at 255 because the target is stored in one byte.
        c.byAppearancesTarget = static_cast<uint8_t>(std::min(255, 20 + plat::rand() % (nMatches - 20)));
        // 10,000 to 20,000 in steps of 1000, before the division level divides it.
        c.adwBonus[kSlot200] = static_cast<uint32_t>((10 + plat::rand() % 11) * 1000 / nLevel);
    }
    // A backdated contract carries no signing-on fee. Otherwise the fee is 7 to 10 per cent of his
    // value, multiplied in 64 bits: 70,000 to 100,000 on 1,000,000 before rounding.
    if (!bBackdated)
        c.dwSigningOnFee = static_cast<uint32_t>(std::max(
            0, CDatabaseHandler::RoundMoneyValue(static_cast<int32_t>(m_dwValue * static_cast<uint64_t>(7 + plat::rand() % 4) / 100))));

    // Club reputation and rating count equally. An average of 61 gives level 2 and one of 100
    // gives level 6; each level is granted separately on 29 of 100 draws, B first.
    const int a = (nClubLevel + nRating) / 2;
    if (a >= 61) {
        if (Draw100() > 70)
            c.byClauseLevelB = static_cast<uint8_t>(std::max(0, (a - 40) / 10));
        if (Draw100() >= 71)
            c.byClauseLevelA = static_cast<uint8_t>(std::max(0, (a - 40) / 10));
    }
}

int CPlayerDatabase::GetContractToday()
{
    // Uses the same fallback date as GenerateContract; the two must agree, or time left would be
    // measured from a different day than the contract was drawn on.
    return (m_pDatabaseHandler ? m_pDatabaseHandler->GetGameDate() : CDate(1999, 7, 1)).GetDayNumber();
}

// nUnit 1 asks for months, 2 for years and any other value for weeks.
int CPlayerDatabase::GetContractTimeLeft(int nUnit) const
{
    if (nUnit != 1 && nUnit != 2)
        return GetContractWeeksLeft(GetContractToday());
    // Negative once the end date has passed. The conversions below cut off fractions: 364 days
    // left are 11 months and 0 years.
    const int nDays = CDate(m_Contract.dwEndDate).GetDayNumber() - GetContractToday();
    if (nUnit == 1)
        return static_cast<int>(nDays * (1.0 / 365) * 12);
    return static_cast<int>(nDays * (1.0 / 365));
}

int CPlayerDatabase::GetContractLength(int nUnit) const
{
    // Runs from start to end whatever today's date is, so a backdated start counts in full.
    const int nDays = CDate(m_Contract.dwEndDate).DaysBetween(CDate(m_Contract.dwStartDate));
    if (nUnit == 1)
        return static_cast<int>(nDays * (1.0 / 365) * 12);
    if (nUnit == 2)
        return static_cast<int>(nDays * (1.0 / 365));
    return nDays / 7;
}

int32_t CPlayerDatabase::GetMonthlyInsurance(int nKind) const
{
    // Kind n is insured when bit n of m_byContractClauses is set, the byte DrawContractClauses
    // fills; the contract's own wClauses plays no part. The range test comes first to keep the
    // shift and the rate index valid.
    if (nKind < 0 || nKind > 3 || !(m_byContractClauses & (1u << nKind)))
        return 0;
    return GetInsurancePremium(nKind);
}

// Quotes the price whether or not he has the cover; GetMonthlyInsurance adds that test.
int32_t CPlayerDatabase::GetInsurancePremium(int nKind) const
{
    // Each kind costs a monthly share of his value, in hundredths of a per
    // cent; worked in whole numbers so that 0.24 % of 1,200,000 is 240.
    static const int anRates[4] = {25, 24, 26, 23};
    if (nKind < 0 || nKind > 3)
        return 0;
    // Needs 64 bits: at rate 26 the product passes 32 bits once his value exceeds about 165
    // million.
    return static_cast<int32_t>(static_cast<int64_t>(m_dwValue) * anRates[nKind] / (10000 * 12));
}

int32_t CPlayerDatabase::GetContractAllowances(const PLAYERCONTRACT& c)
{
    static const int32_t anLevelA[6] = {0, 15000, 20000, 30000, 40000, 60000};
    static const int32_t anLevelB[6] = {0, 4800, 6400, 9000, 12000, 15000};
    // Levels above 5 use the last entry, since GenerateContract can reach level 6 at an average of
    // 100.
    return anLevelA[std::min<int>(c.byClauseLevelA, 5)] + anLevelB[std::min<int>(c.byClauseLevelB, 5)];
}

// Adds up the wage, the signing-on fee and what the bonuses are expected to cost at pClub. The
// same terms can be worth different sums at two clubs, so an offer must be valued with the club
// that makes it.
int32_t CPlayerDatabase::GetContractWorth(const PLAYERCONTRACT& c, const CClubDatabase* pClub) const
{
    // The reputation serves as a percentage chance: a bonus of 4000 at reputation 70 adds 2800.
    // Without a club 50 is assumed.
    const int nClubLevel = pClub ? pClub->m_byReputation : 50;
    const bool bTop = pClub && pClub->m_pDivision && pClub->m_pDivision->m_byDivisionNumber == 1;
    int64_t nWorth = static_cast<int64_t>(c.dwYearlyWage) + c.dwSigningOnFee;
    if (c.wClauses & kBonus08)
        nWorth += static_cast<int64_t>(c.adwBonus[kSlot08]) * nClubLevel / 100;
    if ((c.wClauses & kBonus10) && bTop)
        nWorth += static_cast<int64_t>(c.adwBonus[kSlot10]) * nClubLevel / 100;
    // A set target is counted as certain to be met, at 100 per cent.
    if (c.wClauses & kBonus200)
        nWorth += ExpectedTargetCost(c.adwBonus[kSlot200], c.byAppearancesTarget, 100);
    nWorth += GetContractAllowances(c);
    // Indexed by position, as the next three tables are. Bonus tables hold expected counts, target
    // tables percentages: an attacker's 1000 per goal adds 15,000, and a midfielder's target of
    // 16,000 adds 9600.
    static const int anGoalBonus[4] = {0, 2, 5, 15};
    static const int anGoalTarget[4] = {0, 25, 60, 100};
    static const int anCleanBonus[4] = {15, 10, 0, 0};
    static const int anCleanTarget[4] = {100, 75, 0, 0};
    // An unknown position is weighed as position 0, which also keeps the table index in range.
    const int p = m_byPosition < 4 ? m_byPosition : 0;
    if (c.wClauses & kBonus20)
        nWorth += static_cast<int64_t>(c.adwBonus[kSlot20]) * anGoalBonus[p];
    if (c.wClauses & kBonus80)
        nWorth += static_cast<int64_t>(c.adwBonus[kSlot80]) * anCleanBonus[p];
    if (c.wClauses & kBonus40)
        nWorth += ExpectedTargetCost(c.adwBonus[kSlot40], c.byGoalsTarget, anGoalTarget[p]);
    if (c.wClauses & kBonus100)
        nWorth += ExpectedTargetCost(c.adwBonus[kSlot100], c.byBonusTarget, anCleanTarget[p]);
    // The sum is kept in 64 bits and capped here so that a huge contract can't turn negative.
    return static_cast<int32_t>(std::min<int64_t>(nWorth, INT32_MAX));
}

// Reads the wage from m_Contract, so the contract must be in place before this is called. The bits
// are the four insurance kinds that GetMonthlyInsurance tests; bit 4 is given to everyone.
void CPlayerDatabase::DrawContractClauses()
{
    const uint32_t w = m_Contract.dwYearlyWage;
    uint8_t by = 0;
    if (w >= 240000 || (w >= 120000 && Draw100() < 30))
        by |= 1;
    if (m_byRating >= 80 || (m_byRating >= 60 && Draw100() < 50))
        by |= 2;
    by |= 4;
    const int nClubLevel = m_pClub ? m_pClub->m_byReputation : 0;
    // The draw comes before the wage test, so a number is used up even when the wage is too low,
    // unlike in the first test above. Swapping the two would shift later random results.
    if (nClubLevel >= 70 || w >= 240000 || (Draw100() < 50 && w >= 120000))
        by |= 8;
    m_byContractClauses = by;
}

// ---- contract wishes ----

namespace {

// Scales a value from [low, high] onto 0-100, clamped.
int Scale(int nValue, int nLow, int nHigh)
{
    // An empty range would otherwise divide by zero.
    if (nHigh <= nLow)
        return 0;
    return std::clamp((nValue - nLow) * 100 / (nHigh - nLow), 0, 100);
}

// How crowded the club is at the player's position, 0-100.
int PositionCrowding(const CClubDatabase& club, int nPosition)
{
    // Squad sizes at which each position counts as full: 4 defenders of 8 score 50, and 3 keepers
    // already 100.
    constexpr int kCrowded[4] = {3, 8, 8, 5};
    if (nPosition < 0 || nPosition > 3)
        return 50;
    return Scale(club.CountSquadOfGroup(nPosition), 0, kCrowded[nPosition]);
}

// How much the players of his position at his own club weigh with him:
// nothing until they have kept him out of matches he was fit for (he
// played under three quarters of them), then how crowded it is.
int PlaceWorry(const CPlayerDatabase& player, const CClubDatabase& club)
{
    // A score of 100 is reached at exactly 75 per cent of the available matches, the top of the
    // range in GetPlayingTimeScore; the two must move together.
    if (player.GetMatchesAvailable() == 0 || player.GetPlayingTimeScore() >= 100)
        return 0;
    return PositionCrowding(club, player.m_byPosition);
}

// News types of the unhappiness parts of a wish and of an offer.
constexpr NEWSTYPE kReasonNews[7] = {NEWS_CONTRACT_REFUSED_AMBITION,    NEWS_CONTRACT_REFUSED_AMBITION,
                                     NEWS_CONTRACT_REFUSED_COMPETITION, NEWS_CONTRACT_REFUSED_FIRST_TEAM,
                                     NEWS_CONTRACT_REFUSED_INJURY_PAY,  NEWS_CONTRACT_REFUSED_RELEASE_CLAUSE,
                                     NEWS_CONTRACT_REFUSED_VALUE_COVER};
constexpr int kSquadLimit = 50;

int IndexOfLargest(const int* pnParts, int nCount)
{
    // On a tie the earliest part wins, and with all parts 0 the answer is 0.
    int nLargest = 0;
    for (int i = 1; i < nCount; ++i)
        if (pnParts[i] > pnParts[nLargest])
            nLargest = i;
    return nLargest;
}

}  // namespace

int CPlayerDatabase::GetPlayingTimeScore() const
{
    const int nAvailable = GetMatchesAvailable();
    if (nAvailable == 0)
        return 50;
    // A substitute appearance counts as much as a start. 26 appearances in 40 matches are 65 per
    // cent, which scales to (65 - 10) * 100 / 65 = 84.
    return Scale((GetSeasonStarts() + GetSeasonSubstituteAppearances()) * 100 / nAvailable, 10, 75);
}

// A higher result means a less contented player. CheckContractRequest uses it as a percentage of
// the fresh terms, so 100 is neutral; nReason receives the index of his largest grievance.
int CPlayerDatabase::GetContractHappiness(int& nReason) const
{
    const CManagerDatabase* pManager = m_pClub ? m_pClub->GetManager() : nullptr;
    const int nManagerLevel = pManager ? (pManager->m_byRating + pManager->m_byAbility) / 2 : 50;
    // Before his first match nobody has left him out: neither his place nor
    // his playing time weighs with him yet.
    const int nLeftOut = GetMatchesAvailable() > 0 ? 100 - GetPlayingTimeScore() : 0;
    // The order matches the first four entries of kReasonNews, so a part moved here would be
    // reported with the wrong news.
    int anParts[4] = {100 - nManagerLevel, 100 - (m_pClub ? m_pClub->GetClubRating() : 50),
                      m_pClub ? PlaceWorry(*this, *m_pClub) : 0, nLeftOut};
    nReason = IndexOfLargest(anParts, 4);
    // Parts of 40, 60, 0 and 0 average 25 and give 75, so he settles for less than the fresh
    // terms.
    return (anParts[0] + anParts[1] + anParts[2] + anParts[3]) / 4 + 50;
}

int CPlayerDatabase::GetOfferAttraction(const PLAYERCONTRACT& offer, const CClubDatabase* pClub, int& nReason) const
{
    const CManagerDatabase* pManager = pClub ? pClub->GetManager() : nullptr;
    // The parts are drawbacks, so a higher result is a less attractive offer; their order follows
    // kReasonNews.
    int anParts[7] = {};
    anParts[0] = 100 - (pManager ? pManager->m_byAbility : 50);
    anParts[1] = 100 - (pClub ? pClub->m_byReputation : 50);
    // A club he would join is judged by its crowding; his own by whether
    // it has kept him out.
    if (!pClub)
        anParts[2] = 50;
    else
        anParts[2] = pClub == m_pClub ? PlaceWorry(*this, *pClub) : PositionCrowding(*pClub, m_byPosition);
    if (!pClub)
        anParts[3] = 50;
    else
        anParts[3] = pClub == m_pClub ? GetPlayingTimeScore() : 100 - GetPlayingTimeScore();
    // Clauses his standing would win him that the offer leaves out.
    const CDivisionDatabase* pDivision = pClub ? pClub->m_pDivision : m_pDivision;
    const bool bTop = pDivision && pDivision->m_byDivisionNumber == 1;
    // Repeats the eligibility tests GenerateContract makes for the clauses, without its draws.
    // Each omitted clause adds 100 to the sum, or about 14 points to the result.
    const bool bDivisionTest = !IsLowestDivision(pDivision);
    const bool bClubTest = !bTop;
    const bool bPlayerTest = true;
    anParts[4] = bDivisionTest && !(offer.wClauses & 0x2) ? 100 : 0;
    anParts[5] = bClubTest && !(offer.wClauses & 0x1) ? 100 : 0;
    anParts[6] = bPlayerTest && !(offer.wClauses & 0x4) ? 100 : 0;
    nReason = IndexOfLargest(anParts, 7);
    int nSum = 0;
    for (int n : anParts)
        nSum += n;
    return nSum / 7 + 50;
}

// Compares his present terms with a freshly drawn contract, adjusted for greed, contentment and
// morale. Because the yardstick is random, the same player may ask on one call and not on the
// next.
bool CPlayerDatabase::CheckContractRequest()
{
    if (!m_pClub)
        return false;
    // His present terms get 10 per cent in their favour, so a small shortfall doesn't set off a
    // request.
    const int64_t nPresent = static_cast<int64_t>(GetContractWorth(m_Contract, m_pClub)) * 110 / 100;
    PLAYERCONTRACT fresh;
    // Backdated, so the yardstick holds no signing-on fee.
    GenerateContract(fresh, m_pDivision, m_pClub, true);
    // NOLINTNEXTLINE(bugprone-integer-division): whole points
    const double dGreed = m_awAttributes[PLAYER_ATTRIBUTE_GREED] / 100;
    // NOLINTNEXTLINE(bugprone-integer-division): whole points
    const double dMorale = m_awAttributes[PLAYER_ATTRIBUTE_MORALE] / 100;
    // Greed of 50 whole points is neutral; 80 raises the yardstick to 115 per cent.
    const double dFresh = GetContractWorth(fresh, m_pClub) * ((dGreed - 50) / 2 + 100) / 100;
    // Only picks the reason to report. Whether he asks is decided by dHappy below, so a contented
    // player may stay quiet although the fresh terms are better.
    NEWSTYPE eReason = nPresent < dFresh ? NEWS_BETTER_CONTRACT : NEWS_NONE;
    int nPart = 0;
    // Low morale raises his demand: 30 whole points give 110 per cent. The call also sets nPart,
    // which the fallback reason below needs.
    const double dHappy = GetContractHappiness(nPart) * dFresh / 100 * ((50 - dMorale) / 2 + 100) / 100;
    if (nPresent >= dHappy)
        return false;
    if (eReason == NEWS_NONE)
        eReason = kReasonNews[nPart];
    // The news item may be missing; the request flag is set and true returned all the same.
    if (CNewsItem* pNews = m_pClub->AddNewsItem(eReason))
        pNews->SetSlot(NEWS_SLOT_PERSON, m_idPerson);
    m_dwFlags |= PLAYER_FLAG_CONTRACT_REQUEST;
    return true;
}

bool CPlayerDatabase::GetClubSeasonGoals(const CClubDatabase* pClub, int& nTarget, int& nAmount) const
{
    // Both outputs are cleared first, so they read 0 when no bonus is proposed.
    nTarget = nAmount = 0;
    const CDivisionDatabase* pDivision = pClub ? pClub->m_pDivision : m_pDivision;
    // Same odds and amounts as bit 0x40 in GenerateContract, but handed back to the caller without
    // touching a contract.
    const int nBonus = AttackingBonus(m_byPosition, m_byRating, Draw100(), kGoalsTargetAmounts,
                                      "[CPlayerDatabase::GetClubSeasonGoals]");
    if (nBonus <= 0)
        return false;
    nAmount = nBonus / DivisionLevel(pDivision);
    nTarget = kGoalsTargetLow + plat::rand() % kGoalsTargetSpan;
    return true;
}

bool CPlayerDatabase::GetClubSeasonCleanSheets(const CClubDatabase* pClub, int& nTarget, int& nAmount) const
{
    nTarget = nAmount = 0;
    const CDivisionDatabase* pDivision = pClub ? pClub->m_pDivision : m_pDivision;
    const int nBonus = DefensiveBonus(m_byPosition, m_byRating, Draw100(), kCleanSheetsTargetAmounts,
                                      "[CPlayerDatabase::GetClubSeasonCleanSheets]");
    if (nBonus <= 0)
        return false;
    nAmount = nBonus / DivisionLevel(pDivision);
    // SeasonMatches never falls below 21, so the modulus is at least 1.
    nTarget = kMatchTargetLow + plat::rand() % (SeasonMatches(pDivision) - kMatchTargetLow);
    return true;
}

bool CPlayerDatabase::ProposeAppearanceBonus(const CClubDatabase* pClub, int& nTarget, int& nAmount) const
{
    nTarget = nAmount = 0;
    const CDivisionDatabase* pDivision = pClub ? pClub->m_pDivision : m_pDivision;
    const int r = Draw100();
    if (r >= (m_byRating < 71 ? 10 : 50))
        return false;
    const int nMatches = SeasonMatches(pDivision);
    nTarget = 20 + plat::rand() % (nMatches - 20);
    // 10,000 to 60,000 in steps of 5000 before the division, a wider range than GenerateContract
    // draws for the same bonus.
    nAmount = (2 + plat::rand() % 11) * 5000 / DivisionLevel(pDivision);
    return true;
}

void CPlayerDatabase::ReviewSigning() const
{
    if (!m_pClub || !IsClubHumanManaged(m_pClub))
        return;
    // The fee his terms paid: the instalment times their number (the counts
    // word's second byte; its first counts down those still owed).
    const uint64_t nPaid = static_cast<uint64_t>(m_adwTransferBlock[PLAYER_TERMS_INSTALMENT]) *
                           ((m_adwTransferBlock[PLAYER_TERMS_COUNTS] >> 8) & 0xFF);
    const uint64_t nValue = m_dwValue;
    const bool bAboveSquad = m_byRating > m_pClub->m_byAverageRating;
    NEWSTYPE eNews = NEWS_NONE;
    // With a value of 1,000,000, a player not above the squad average is overpaid beyond 750,000,
    // and one above it has paid off below 1,250,000. Other cases make no news.
    if (nPaid > nValue - nValue / 4 && !bAboveSquad)
        eNews = NEWS_SIGNING_OVERPAID;
    else if (nPaid < nValue + nValue / 4 && bAboveSquad)
        eNews = NEWS_SIGNING_PAID_OFF;
    if (eNews != NEWS_NONE)
        if (CNewsItem* pNews = m_pClub->AddNewsItem(eNews))
            pNews->SetSlot(NEWS_SLOT_PERSON, m_idPerson);
}

bool CPlayerDatabase::RefuseContractOffer(const CClubDatabase* pOfferClub, const PLAYERCONTRACT& offer) const
{
    // Without an offering club the answer is a refusal and no news is sent.
    if (!pOfferClub)
        return true;
    // The terms are valued at the offering club, whose funds must cover them; funds equal to the
    // worth are enough.
    bool bRefused = (m_dwFlags & PLAYER_FLAG_RETIRING) != 0 ||
                    pOfferClub->GetTotalFunds() < GetContractWorth(offer, pOfferClub);
    // The squad limit matters only for a newcomer; a new contract at his own club adds nobody.
    if (!bRefused && pOfferClub != m_pClub)
        bRefused = pOfferClub->GetPlayersHeld() >= kSquadLimit;
    if (bRefused) {
        if (CNewsItem* pNews = pOfferClub->AddNewsItem(NEWS_CANNOT_BUY))
            pNews->SetSlot(NEWS_SLOT_PERSON, m_idPerson);
        // His present club is told as well, unless it made the offer itself and already has the
        // first item.
        if (m_pClub && m_pClub != pOfferClub)
            if (CNewsItem* pNews = m_pClub->AddNewsItem(NEWS_BUY_OFFER_WITHDRAWN))
                pNews->SetSlot(NEWS_SLOT_PERSON, m_idPerson);
    }
    return bRefused;
}
