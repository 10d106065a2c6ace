// Rating for a role, the value curves, the value band and the selection scores.
#include "common/DebugLog.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "world/news/CNewspaperManager.h"
#include "world/humans/CSaveGame.h"

#include <cmath>
#include <cstdlib>

namespace {

// Prices a player and scores him for selection. Factors such as age, division and playing time add
// up to a band, the band picks a curve, and the rating picks the entry on it. The curves are
// shared tables, filled on first use. A refresh takes the computed band at once, while the weekly
// update moves the stored band one step towards it. The selection scores start from the rating for
// a role and do not use the money value.
struct VALUEBANDPAIR {
    int nLow;
    int nHigh;
};

// Neighbouring bands overlap, so a high rating in one band can be worth more than a low rating in
// the next: band 0 ends at 75000, while band 1 is at 10000 for rating 29.
const VALUEBANDPAIR kValueBands[PLAYER_VALUE_BANDS] = {
    {1000, 75000},       {10000, 120000},     {30000, 175000},     {45000, 250000},
    {60000, 330000},     {75000, 400000},     {100000, 500000},    {150000, 725000},
    {250000, 900000},    {330000, 1000000},   {500000, 2500000},   {750000, 4000000},
    {1000000, 6000000},  {2500000, 8000000},  {4000000, 12000000}, {7500000, 15000000},
};
const VALUEBANDPAIR kBoostBand = {2500000, 10000000};

// FillCurve's 99 is this length less one; the two must change together.
constexpr int kCurveLength = 100;
float g_afValueCurves[PLAYER_VALUE_BANDS][kCurveLength];
float g_afBoostCurve[kCurveLength];
bool g_bValueTablesReady = false;

// Entry 99 is the high value; every entry below is q times the one above,
// with q chosen so that entry 29 is the low value.
void FillCurve(float* pfCurve, const VALUEBANDPAIR& pair)
{
    // The cast keeps the fraction; integer division would give 0 for each pair.
    const double dRatio = static_cast<double>(pair.nLow) / pair.nHigh;
    // For 1000 and 75000, entry 99 has exponent 0 and gives 75000, entry 64 has exponent 0.5 and
    // gives about 8660, and entry 29 has exponent 1 and gives 1000. Entries under 29 fall below
    // the low value.
    for (int r = 0; r < kCurveLength; ++r)
        pfCurve[r] = static_cast<float>(pair.nHigh * std::pow(dRatio, (99 - r) / 70.0));
}

// Curve values are money: the nearest whole unit, then the money steps.
int SteppedMoney(float fValue)
{
    return CDatabaseHandler::RoundMoneyValue(static_cast<int>(std::lround(fValue)));
}

}  // namespace

void CPlayerDatabase::InitialisePlayerValueTables()
{
    for (int b = 0; b < PLAYER_VALUE_BANDS; ++b)
        FillCurve(g_afValueCurves[b], kValueBands[b]);
    FillCurve(g_afBoostCurve, kBoostBand);
    g_bValueTablesReady = true;
}

float CPlayerDatabase::GetValueCurveEntry(int nBand, int nRating)
{
    if (!g_bValueTablesReady)
        InitialisePlayerValueTables();
    // Raw bands can be negative or above the last band, so both indexes are held to the table's
    // edges here.
    nBand = nBand < 0 ? 0 : (nBand >= PLAYER_VALUE_BANDS ? PLAYER_VALUE_BANDS - 1 : nBand);
    nRating = nRating < 0 ? 0 : (nRating >= kCurveLength ? kCurveLength - 1 : nRating);
    return g_afValueCurves[nBand][nRating];
}

float CPlayerDatabase::GetBoostCurveEntry(int nIndex)
{
    if (!g_bValueTablesReady)
        InitialisePlayerValueTables();
    nIndex = nIndex < 0 ? 0 : (nIndex >= kCurveLength ? kCurveLength - 1 : nIndex);
    return g_afBoostCurve[nIndex];
}

// The age after which GetRawValueBand drops the ability bonus and doubles the distance.
int CPlayerDatabase::GetPeakAge(int nRole)
{
    if (nRole == 0)
        return 30;
    if (nRole == 3 || nRole == 7 || nRole == 15)
        return 28;
    return 26;
}

int CPlayerDatabase::GetPlayerValue(int nBand) const
{
    int nBoost = 0;
    // Only the top band, or a raw band above it, is boosted. Rating 86 reads boost entry 6, about
    // 1.59 million before rounding, and rating 99 reads entry 84. From rating 102 the index leaves
    // the curve and entry 50 stands in.
    if (nBand >= PLAYER_VALUE_BANDS - 1 && m_byRating > 85) {
        int k = (m_byRating - 85) * 6;
        if (k < 0 || k >= kCurveLength) {
            DebugLog(1, "GetPlayerValue :: My boost is bad");
            k = 50;
        }
        nBoost = SteppedMoney(GetBoostCurveEntry(k));
    }
    const int nRating = m_byRating > 99 ? 99 : m_byRating;
    return SteppedMoney(GetValueCurveEntry(nBand, nRating)) + nBoost;
}

// Sums six independent parts. The result is not clamped and can fall below 0, so callers must
// limit it before storing it in a byte.
int CPlayerDatabase::GetRawValueBand(const VALUEBANDFACTORS& factors) const
{
    // Age: young players near their peak are worth most; past the peak the
    // distance counts double and ability no longer helps.
    const int nAge = GetAge();
    const int nPeak = GetPeakAge(m_byRole);
    int nAbility = m_awAttributes[PLAYER_ATTRIBUTE_REPUTATION];
    if (m_awAttributes[PLAYER_ATTRIBUTE_POTENTIAL] > nAbility)
        nAbility = m_awAttributes[PLAYER_ATTRIBUTE_POTENTIAL];
    // The better of the two attributes counts in whole tens: 7350 becomes 73, then 7, which earns
    // a bonus of 2.
    nAbility = nAbility / 100 / 10;
    int nAgePart = 0;
    if (nAge <= nPeak) {
        const int d = nPeak - nAge;
        const int nBonus = (nAbility == 5 || nAbility == 6) ? 1 : (nAbility == 7 ? 2 : (nAbility >= 8 ? 3 : 0));
        nAgePart = nBonus + (d <= 2 ? 3 : (d <= 5 ? 2 : (d <= 8 ? 1 : 0)));
    } else {
        // With a peak of 26, age 27 gives 2 and scores 3, age 28 gives 4 and scores 2, and from
        // age 31 the part is 0.
        const int d = (nAge - nPeak) * 2;
        nAgePart = d <= 2 ? 3 : (d <= 5 ? 2 : (d <= 8 ? 1 : 0));
    }

    int nDivisionPart = 0;
    // Level 1 earns 4 and level 4 earns 1; a level outside that range earns nothing.
    if (factors.nDivisionLevel >= 1 && factors.nDivisionLevel <= 4)
        nDivisionPart = 5 - factors.nDivisionLevel;

    const int nPositionPart = GetPositionFromRole(m_byRole);

    int nPlayingTimePart = 0;
    if (factors.bHasClub) {
        // Where the division does not count playing time, a player with a club gets the middle
        // score whatever his starts.
        if (!factors.bDivisionCountsPlayingTime) {
            nPlayingTimePart = 1;
        } else {
            const int nStarts = GetStartPercentage();
            nPlayingTimePart = nStarts >= 70 ? 2 : (nStarts > 30 ? 1 : 0);
        }
    }

    // Having no country scores the same as the lowest country levels.
    int nCountryPart = -2;
    if (factors.bHasCountry) {
        const int nLevel = factors.nCountryLevel / 10;
        nCountryPart = nLevel <= 3 ? -2 : (nLevel <= 6 ? -1 : (nLevel == 7 ? 0 : (nLevel == 8 ? 1 : 2)));
    }

    int nClubPart = -1;
    if (factors.bHasClub)
        nClubPart = factors.nClubRating > 75 ? 1 : (factors.nClubRating < 41 ? -1 : 0);

    return nAgePart + nDivisionPart + nPositionPart + nPlayingTimePart + nCountryPart + nClubPart;
}

// Without bRaw this changes the stored band, so calling it merely to read the band would move it
// another step.
int CPlayerDatabase::GetValueBand(bool bRaw)
{
    VALUEBANDFACTORS factors;
    GetValueBandFactors(factors);
    const int nRawBand = GetRawValueBand(factors);
    if (bRaw)
        return nRawBand;
    // A stored band of 4 with a raw band of 9 needs five calls to catch up. The check for 0 keeps
    // the byte from wrapping when the raw band is negative.
    if (nRawBand > m_byValueBand)
        ++m_byValueBand;
    else if (nRawBand < m_byValueBand && m_byValueBand > 0)
        --m_byValueBand;
    return m_byValueBand;
}

void CPlayerDatabase::RefreshRatingAndValue()
{
    // Set first, because GetPlayerValue reads the stored rating.
    m_byRating = static_cast<uint8_t>(GetRatingForPosition(-1));
    int nBand = GetValueBand(true);
    // The stored band is a byte; the value reads bands 0-15 in any case.
    nBand = nBand < 0 ? 0 : (nBand > 255 ? 255 : nBand);
    m_byValueBand = static_cast<uint8_t>(nBand);
    m_dwValue = static_cast<uint32_t>(GetPlayerValue(nBand));
    // A listing keeps the price it was listed at, as the weekly update does.
    if (m_byTransferState != PLAYER_TRANSFER_LISTED && m_byTransferState != PLAYER_TRANSFER_LEAVING)
        m_dwAskingPrice = m_dwValue;
}

// Without bFull the rating, band and value stay as they are, but the career entry and permit test
// still run.
void CPlayerDatabase::UpdateRatingAndValue(bool bFull)
{
    // A listed man signed again keeps the price he is listed at.
    if (bFull)
        RefreshRatingAndValue();
    AddCareerEntry(m_pClub, false);
    DoWorkPermitTest();
}

void CPlayerDatabase::WeeklyValueUpdate(bool bWeekly)
{
    // The band takes its step before the value is read from it; the rating is used as stored, not
    // worked out again.
    m_dwValue = static_cast<uint32_t>(GetPlayerValue(GetValueBand(false)));
    if (m_byTransferState != PLAYER_TRANSFER_LISTED && m_byTransferState != PLAYER_TRANSFER_LEAVING)
        m_dwAskingPrice = m_dwValue;
    // Without bWeekly the price and band have still moved, but the contract request stays and
    // retirement is not checked.
    if (!bWeekly)
        return;
    m_dwFlags &= ~PLAYER_FLAG_CONTRACT_REQUEST;
    // The retirement announcement; a human manager hears of it.
    if (CheckRetirementAge())
        if (CSaveGame* pHuman = m_pDatabaseHandler ? m_pDatabaseHandler->GetSaveGameForClub(m_pClub) : nullptr)
            pHuman->PostNews(NEWS_RETIRING, m_pClub)->SetSlot(NEWS_SLOT_PERSON, m_idPerson);
}

int CPlayerDatabase::GetRoleSelectionScore(int nRole) const
{
    int nScore = GetRatingForPosition(nRole);
    const bool bInMask = nRole >= 0 && nRole < PLAYER_ROLE_COUNT && (m_wRoleMask & (1u << nRole));
    // Roles 14 and 15 count as the same role when matching his primary one.
    const auto sameRole = [](int a, int b) { return a == b || (a >= 14 && b >= 14 && a <= 15 && b <= 15); };
    const bool bPrimary = sameRole(nRole, m_byRole);
    // The bonuses add up: his primary role, in his own position and in the mask, earns 40 + 20 +
    // 50 = 110 over the rating.
    if (GetPositionFromRole(nRole) == m_byPosition)
        nScore += 40;
    if (bInMask)
        nScore += 20;
    if (bPrimary)
        nScore += 50;
    if (IsInjured())
        nScore -= 30;
    if ((m_dwFlags & PLAYER_FLAG_NEEDS_WORK_PERMIT) && !(m_dwFlags & PLAYER_FLAG_WORK_PERMIT_SETTLED)) {
        // While the permit is unsettled, 120 needs both a granted permit and a role he plays;
        // otherwise he gets 20.
        if (!(m_dwFlags & PLAYER_FLAG_WORK_PERMIT_GRANTED) || (!bPrimary && !bInMask))
            nScore += 20;
        else
            nScore += 120;
    }
    return nScore;
}

int CPlayerDatabase::GetMatchSelectionScore(int nRole, int nKind, bool bAllowUnfit) const
{
    return GetMatchSelectionScore(nRole, nKind, bAllowUnfit, GetRatingForPosition(nRole));
}

// Takes a rating the caller already has, and turns the match kind into a plain suspended or not
// for the shared scoring.
int CPlayerDatabase::GetMatchSelectionScore(int nRole, int nKind, bool bAllowUnfit, int nRating) const
{
    return GetMatchSelectionScoreWithBan(nRole, bAllowUnfit, nRating, IsSuspended(nKind));
}

int32_t CPlayerDatabase::GetStandingFee() const
{
    // A reputation of 7350 counts as 73 points; at age 25 the factor is 1.25, so the fee is about
    // 91250.
    const int nPoints = m_awAttributes[PLAYER_ATTRIBUTE_REPUTATION] / 100;
    const float fAgeFactor = 1.0f + 0.01f * static_cast<float>(GetAge());
    return static_cast<int32_t>(static_cast<float>(nPoints * 1000) * fAgeFactor);
}
