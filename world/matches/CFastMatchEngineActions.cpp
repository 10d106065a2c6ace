// The ball actions of the quick result engine: each resolver draws the
// players' outcome tables and answers an outcome code; each handler turns the
// code into counters, events, possession and the next action.
#include "world/matches/CFastMatchEngine.h"

#include "common/DebugLog.h"
#include "platform/Random.h"

#include <algorithm>

#if defined(__SSE2__)
#include <xmmintrin.h>
#include <emmintrin.h>
#endif

namespace {

// The most redraws ActionTackling and ActionCornerKick make in search of another man. When they
// run out, the last man drawn is used as he is, so a side with few players left cannot hang the
// match.
constexpr int kMaxDraws = 64;

// Gives 1 to 100, both included, so the way a test is written shifts its odds by a point: `<= 40`
// is 40 in 100, `< 17` is 16 in 100, `>= 65` is 36 in 100 and `> 30` is 70 in 100.
int Draw100()
{
    return plat::rand() % 100 + 1;
}

// One attempt at a rating component, with its success and clean success.
void Count(CQuickPlayer* pPlayer, int nComponent, bool bSuccess, bool bClean)
{
    // A missing player is passed over, so callers need no check of their own.
    if (!pPlayer)
        return;
    // The clean count is raised apart from the success count. It stays a part of the successes
    // because the callers pass bClean as true just in cases where bSuccess is true as well.
    RATINGCOMPONENT& component = pPlayer->m_aRating[nComponent];
    ++component.nAttempts;
    if (bSuccess)
        ++component.nSuccesses;
    if (bClean)
        ++component.nCleanSuccesses;
}

// The bad-tackle card rows (L, B, P) by card mode and the tackler's class.
constexpr uint8_t kCardTables[3][QUICKCLASS_COUNT][3] = {
    {{74, 80, 90}, {76, 80, 90}, {84, 90, 94}, {86, 92, 96}},
    {{72, 78, 88}, {70, 74, 88}, {82, 88, 92}, {84, 90, 94}},
    {{76, 82, 92}, {78, 82, 92}, {86, 92, 94}, {88, 94, 98}},
};
// A bad tackle beyond the booking band that does not give a penalty is a
// straight red this often (per cent); the rest are booked as in the band.
// Reds for nearly all of them sent off some 0.4 players a match, four times
// what football sees.
constexpr int kStraightRedPercent = 18;
// An ordinary foul by a player not yet booked is booked this often (per
// cent) when the man he stops has a tackling skill of 50, four points less
// for each ten below: a skilful man is seldom beaten by a bad tackle, so he
// is stopped by a cynical foul. A flat 5 in 100 left the top divisions with
// three-quarters of the lower ones' bookings; football books them about
// alike.
constexpr int kCarelessFoulBookedPercent = 13;
// Points of chance for ten points of skill. The product is taken before the division by ten, so
// steps smaller than ten still count: a skill of 45 gives 13 - 2 = 11.
constexpr int kCarelessFoulBookedPerTenPoints = 4;
// The skill read is that of the man fouled, not the tackler's. Attributes are kept in hundredths:
// 8000 is a skill of 80 and gives 13 + 12 = 25, 4000 gives 9, and 2000 gives 1. Below that the
// floor of 1 holds, which also covers a holder with no database player, whose skill is taken as 0.
int CarelessFoulBookedPercent(const CQuickPlayer* pHolder)
{
    const int nSkill = pHolder->m_pPlayer ? pHolder->m_pPlayer->m_awAttributes[PLAYER_ATTRIBUTE_TACKLING] / 100 : 0;
    return std::max(1, kCarelessFoulBookedPercent + (nSkill - 50) * kCarelessFoulBookedPerTenPoints / 10);
}
// A bad tackle hurts the man it meets this share (per cent) of his
// proneness when he is fresh, twice that when he is spent. The chance
// once hung on his condition falling under a quarter of his fitness, which
// the half-time cap at his fitness reached for nearly every unfit side and
// for almost no fit one: injuries fell from 0.7 to 0.15 a match as a world's
// fitness rose over ten seasons.
constexpr int kInjuryShare = 18;
// A forward shoots from close in, where the goal is wide: even a poor one
// puts a fair share of his shots on target. Below this shooting value a
// forward's aim falls at this share of the skill's own fall. With the aim
// following the skill whole, poor sides scored less the poorer they were,
// though their keepers and defenders were as poor as their forwards: the
// fourth tiers saw 2.25-2.32 goals a match and 9-10 % goalless, where
// football's lower leagues score about as freely as its top ones.
constexpr float kForwardAimKnee = 45.0f;
constexpr float kForwardAimShare = 0.5f;
// Halves the distance to the knee, so a value of 25 becomes 45 - 20 * 0.5 = 35. At 45 the two
// branches meet, so there is no jump in aim between a forward just below the knee and one just
// above it.
float ForwardAim(float fShooting)
{
    return fShooting < kForwardAimKnee ? kForwardAimKnee - (kForwardAimKnee - fShooting) * kForwardAimShare : fShooting;
}

// Two to five draws an action: taken in place in the resolvers, not called.
[[gnu::always_inline]] inline int PickBand(const OUTCOMETABLE& table)
{
    // The draw runs from 0 to 99 and the answer is the 1-based place of the first bound above it.
    // With bounds 5, 50, 55, 90, 95, 100 a draw of 4 gives band 1, 5 gives band 2 and 52 gives
    // band 3. Low bands are the good ones for the player drawn.
    const int r = plat::rand() % 100;
    int nFirst = 0;
#if defined(__SSE2__)
    // The first four bounds at once: nearly every draw ends in them.
    unsigned nAbove = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(
        _mm_cmpgt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table.anBounds)), _mm_set1_epi32(r)))));
    // Four lanes are read whatever the table's length, so the lanes beyond its count are masked
    // away: a count of 3 keeps the bits 0b111. Without this a leftover bound could be taken for a
    // band.
    if (table.nCount < 4)
        nAbove &= (1u << std::max(table.nCount, 0)) - 1;
    // The lowest set bit is the first bound above the draw. The test for zero has to stay, as the
    // result of __builtin_ctz is undefined for 0.
    if (nAbove)
        return __builtin_ctz(nAbove) + 1;
    // The first four bounds are now known not to lie above the draw, so the loop goes on from the
    // fifth; without SSE2 it starts from the first.
    nFirst = 4;
#endif
    for (int i = nFirst; i < table.nCount; ++i)
        if (table.anBounds[i] > r)
            return i + 1;
    // Tables from the two builders end in a bound of 100, which is above every draw, so they do
    // not get here. An empty table does: in ResolvePass a passer's band of -1 would become code
    // 19, which ActionPassing merely logs.
    return -1;
}

// The outcome of a save by the band of the keeper's catching.
int SaveOutcome(int nCatch)
{
    return nCatch == 1   ? QUICKOUTCOME_SAVE_HELD
           : nCatch == 2 ? QUICKOUTCOME_SAVE_PARRIED
                         : QUICKOUTCOME_SAVE_TIPPED_OVER;
}

// Bands 1 and 2 of a shot or a header on goal (nGoal + band when it goes
// in): the tackler's band blocks it or, in band 2, deflects it; the keeper's
// first band holds it, in band 2 his second saves it.
int AttemptOnGoal(int nBand, int t, int g, int nCatch, int nGoal, int nBlocked, int nDeflected)
{
    // The order of the tests is the order of play: the tackler's block or deflection comes before
    // the keeper, so a blocked ball is no save even when his draw was good. A tackler's band 2
    // does nothing against an attempt of band 1.
    if (t == 1)
        return nBlocked;
    if (nBand == 2 && t == 2)
        return nDeflected;
    if (g == 1)
        return QUICKOUTCOME_HELD;
    // An attempt of band 1 beats everything but a keeper's band 1; one of band 2 also loses to his
    // band 2. With nGoal 0 the goals are codes 1 and 2, with nGoal 40 they are 41 and 42.
    if (nBand == 1 || g != 2)
        return nGoal + nBand;
    return SaveOutcome(nCatch);
}

// The keeper held or saved it: the attempt was on target.
bool IsSave(int nCode)
{
    return nCode == QUICKOUTCOME_HELD || nCode == QUICKOUTCOME_HELD_HEADER || nCode == QUICKOUTCOME_SAVE_HELD ||
           nCode == QUICKOUTCOME_SAVE_PARRIED || nCode == QUICKOUTCOME_SAVE_TIPPED_OVER;
}

}  // namespace

// ---- tables ----

void CFastMatchEngine::BuildSixBandTable(OUTCOMETABLE& table, float v)
{
    table.nCount = 6;
    const float fRest = 100.0f - v;
#if defined(__SSE2__)
    // The first four side by side as v * (0.1, 1, 1, 1) + rest * (0, 0, 0.1,
    // 0.8): a product by 1 or a sum with 0 changes nothing, so each lane is
    // the one-at-a-time sum to the bit.
    const __m128 bounds = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(v), _mm_setr_ps(0.1f, 1.0f, 1.0f, 1.0f)),
                                     _mm_mul_ps(_mm_set1_ps(fRest), _mm_setr_ps(0.0f, 0.0f, 0.1f, 0.8f)));
    // The conversion truncates as static_cast<int> does, which keeps both builds on the same
    // bounds. It fills the first four bounds; the fifth and sixth are set below for both.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(table.anBounds), _mm_cvttps_epi32(bounds));
#else
    table.anBounds[0] = static_cast<int>(0.1f * v);
    table.anBounds[1] = static_cast<int>(v);
    table.anBounds[2] = static_cast<int>(v + 0.1f * fRest);
    table.anBounds[3] = static_cast<int>(v + 0.8f * fRest);
#endif
    table.anBounds[4] = static_cast<int>(v + 0.9f * fRest);
    // A fixed 100 rather than a computed sum: rounding could leave the sum a hair short and let a
    // draw of 99 fall off the end of the table.
    table.anBounds[5] = 100;
}

// Band 1 has v per cent and bands 2 and 3 share the rest evenly: a v of 60 gives bounds 60, 80,
// 100.
void CFastMatchEngine::BuildThreeBandTable(OUTCOMETABLE& table, float v)
{
    table.nCount = 3;
    table.anBounds[0] = static_cast<int>(v);
    table.anBounds[1] = static_cast<int>(v + 0.5f * (100.0f - v));
    table.anBounds[2] = 100;
    // PickBand loads four bounds at once even from this table, so the unused ones are given a
    // defined value; its mask then drops the fourth.
    table.anBounds[3] = table.anBounds[4] = table.anBounds[5] = 0;
}

// Makes PickBand, which is local to this source file, available as a member of the engine.
int CFastMatchEngine::PickFromTable(const OUTCOMETABLE& table)
{
    return PickBand(table);
}

// Turns the player's skills into the tables the resolvers draw from. It has to run again when a
// skill, the match value or the side changes, since the tables hold finished bounds. The value of
// a skill is skill - f + home advantage, capped at 100: a skill of 61 with a match value of 50
// gives f = 1 and, for the side with index 1, a value of 60.
void CQuickPlayer::BuildTables()
{
    // The form factor moves a band by at most a quarter of a point.
    const float f = 1.0f + static_cast<float>(m_nMatchValue - 50) * 0.005f;
    // A player without a side gets no home advantage, the same as one whose side index is not 0.
    const float fHome = m_pSide && m_pSide->m_nSideIndex == 0 ? QUICKMATCH_HOME_ADVANTAGE : 0.0f;
#if defined(__SSE2__)
    // The eight attributes from Handling on, side by side through the same
    // single-precision steps as one skill at a time, so every bound is the
    // same to the bit; a side's thirty-odd players are built every match.
    static_assert(PLAYER_ATTRIBUTE_HANDLING == 0 && PLAYER_ATTRIBUTE_TACKLING == 1 && PLAYER_ATTRIBUTE_PASSING == 2 &&
                      PLAYER_ATTRIBUTE_HEADING == 4 && PLAYER_ATTRIBUTE_SHOOTING == 5 && PLAYER_ATTRIBUTE_COUNT >= 8,
                  "the skills lie in the first eight attributes");
    // Sixteen bytes hold the eight 16-bit attributes; a missing database player counts as all
    // zeros, as in the plain path. The division below turns 6150 into 1537, then 122, then 61, the
    // same as 6150 / 100 in whole numbers.
    const __m128i attributes =
        m_pPlayer ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_pPlayer->m_awAttributes)) : _mm_setzero_si128();
    // x / 100 as ((x / 4) * 5243 >> 16) / 2, exact for every 16-bit x.
    const __m128i whole =
        _mm_srli_epi16(_mm_mulhi_epu16(_mm_srli_epi16(attributes, 2), _mm_set1_epi16(5243)), 1);
    // The steps keep the order of the plain path: subtract f, add the home advantage, then cap.
    // Adding the two offsets together first could round differently and break the match between
    // the builds. The cap keeps the rest to 100 from going negative.
    auto skills = [f, fHome](__m128i n) {
        // min(x, 100) as x < 100 ? x : 100, which std::min gives too.
        return _mm_min_ps(_mm_add_ps(_mm_sub_ps(_mm_cvtepi32_ps(n), _mm_set1_ps(f)), _mm_set1_ps(fHome)),
                          _mm_set1_ps(100.0f));
    };
    // One lane a table: a bound's row of four is turned into a table's
    // first four bounds by the transpose.
    struct BOUNDS {
        // Before the transpose a row holds one bound for four skills; after it a row holds the
        // first four bounds of one skill.
        __m128 rows[4];
        // The fifth bound does not fit in the four-by-four transpose, so it is kept by lane and
        // picked up by skill. The alignment is required by _mm_store_si128.
        alignas(16) int32_t anFifth[4];
    };
    auto bounds = [](__m128 v) {
        const __m128 rest = _mm_sub_ps(_mm_set1_ps(100.0f), v);
        BOUNDS b;
        // The whole numbers are merely relabelled as floats because the transpose macro works on
        // __m128; the bits are not converted. The sums repeat those of BuildSixBandTable term by
        // term and must be changed along with it.
        b.rows[0] = _mm_castsi128_ps(_mm_cvttps_epi32(_mm_mul_ps(_mm_set1_ps(0.1f), v)));
        b.rows[1] = _mm_castsi128_ps(_mm_cvttps_epi32(v));
        b.rows[2] = _mm_castsi128_ps(_mm_cvttps_epi32(_mm_add_ps(v, _mm_mul_ps(_mm_set1_ps(0.1f), rest))));
        b.rows[3] = _mm_castsi128_ps(_mm_cvttps_epi32(_mm_add_ps(v, _mm_mul_ps(_mm_set1_ps(0.8f), rest))));
        _mm_store_si128(reinterpret_cast<__m128i*>(b.anFifth),
                        _mm_cvttps_epi32(_mm_add_ps(v, _mm_mul_ps(_mm_set1_ps(0.9f), rest))));
        // From here rows[n] belongs to lane n, so it can be stored into a table as it stands.
        _MM_TRANSPOSE4_PS(b.rows[0], b.rows[1], b.rows[2], b.rows[3]);
        return b;
    };
    auto put = [](OUTCOMETABLE& table, __m128 row, int32_t nFifth) {
        table.nCount = 6;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(table.anBounds), _mm_castps_si128(row));
        table.anBounds[4] = nFifth;
        table.anBounds[5] = 100;
    };
    // The 16-bit skills are widened with zeros to 32 bits for the conversion to float: attributes
    // 0 to 3 go to the low half, 4 to 7 to the high half.
    const __m128 low = skills(_mm_unpacklo_epi16(whole, _mm_setzero_si128()));
    const __m128 high = skills(_mm_unpackhi_epi16(whole, _mm_setzero_si128()));
    const BOUNDS first = bounds(low);
    const BOUNDS second = bounds(high);
    // The attribute's number serves as the lane, which works because of the static_assert above.
    // Attributes of the second half need 4 taken off.
    put(m_aTables[QUICKTABLE_SAVING], first.rows[PLAYER_ATTRIBUTE_HANDLING], first.anFifth[PLAYER_ATTRIBUTE_HANDLING]);
    put(m_aTables[QUICKTABLE_TACKLING], first.rows[PLAYER_ATTRIBUTE_TACKLING], first.anFifth[PLAYER_ATTRIBUTE_TACKLING]);
    put(m_aTables[QUICKTABLE_PASSING], first.rows[PLAYER_ATTRIBUTE_PASSING], first.anFifth[PLAYER_ATTRIBUTE_PASSING]);
    put(m_aTables[QUICKTABLE_HEADING], second.rows[PLAYER_ATTRIBUTE_HEADING - 4],
        second.anFifth[PLAYER_ATTRIBUTE_HEADING - 4]);
    put(m_aTables[QUICKTABLE_SHOOTING], second.rows[PLAYER_ATTRIBUTE_SHOOTING - 4],
        second.anFifth[PLAYER_ATTRIBUTE_SHOOTING - 4]);
    // The catching table and the forwards' shooting table need the values themselves, not the
    // truncated bounds. Handling is lane 0 of the low half, shooting (attribute 5) lane 1 of the
    // high half.
    const float fHandling = _mm_cvtss_f32(low);
    const float fShooting = _mm_cvtss_f32(_mm_shuffle_ps(high, high, _MM_SHUFFLE(1, 1, 1, 1)));
#else
    // The path without SSE2, one skill at a time, with the same steps in the same order.
    auto skill = [this, f, fHome](int nAttribute) {
        const int nSkill = m_pPlayer ? m_pPlayer->m_awAttributes[nAttribute] / 100 : 0;
        return std::min(static_cast<float>(nSkill) - f + fHome, 100.0f);
    };
    const float fHandling = skill(PLAYER_ATTRIBUTE_HANDLING);
    CFastMatchEngine::BuildSixBandTable(m_aTables[QUICKTABLE_TACKLING], skill(PLAYER_ATTRIBUTE_TACKLING));
    const float fShooting = skill(PLAYER_ATTRIBUTE_SHOOTING);
    CFastMatchEngine::BuildSixBandTable(m_aTables[QUICKTABLE_SHOOTING], fShooting);
    CFastMatchEngine::BuildSixBandTable(m_aTables[QUICKTABLE_SAVING], fHandling);
    CFastMatchEngine::BuildSixBandTable(m_aTables[QUICKTABLE_PASSING], skill(PLAYER_ATTRIBUTE_PASSING));
    CFastMatchEngine::BuildSixBandTable(m_aTables[QUICKTABLE_HEADING], skill(PLAYER_ATTRIBUTE_HEADING));
#endif
    // Writes over the shooting table made above, for forwards under the knee. A value of 25
    // becomes 35, so bands 1 and 2 together rise from 25 to 35 in 100. Other classes keep the full
    // fall in aim.
    if (m_nClass == QUICKCLASS_ATTACKER && fShooting < kForwardAimKnee)
        CFastMatchEngine::BuildSixBandTable(m_aTables[QUICKTABLE_SHOOTING], ForwardAim(fShooting));
    // Crossing goes by passing too: the same table.
    m_aTables[QUICKTABLE_CROSSING] = m_aTables[QUICKTABLE_PASSING];
    // Built from the same handling value as the saving table. The saving table decides whether the
    // keeper gets to the ball, this one what becomes of it when his saving band was 2.
    CFastMatchEngine::BuildThreeBandTable(m_aTables[QUICKTABLE_CATCHING], fHandling);
}

// ---- resolvers ----

int CFastMatchEngine::ResolvePenalty(CQuickPlayer* pTaker, CQuickPlayer* pGoalkeeper)
{
    const int k = PickBand(pTaker->m_aTables[QUICKTABLE_SHOOTING]);
    const int g = PickBand(pGoalkeeper->m_aTables[QUICKTABLE_SAVING]);
    switch (k) {
    case 1:
        return g == 1 ? QUICKOUTCOME_HELD : 91;
    case 2:
        return g == 1 ? QUICKOUTCOME_HELD : 92;
    case 3: return 93;
    case 4: return 94;
    default: return Draw100() > 30 ? 95 : 96;
    }
}

// Codes 21 to 26 are 20 plus the passer's band, and 27 is offside. The tackler can intervene
// against bands 1 and 2 alone; from band 3 on the pass is bad by itself and his draw has no
// effect.
int CFastMatchEngine::ResolvePass(CQuickPlayer* pPasser, CQuickPlayer* pTackler)
{
    // Offside is settled before any skill is drawn, so it strikes good and bad passers alike, 16
    // times in 100.
    if (Draw100() < 17)
        return 27;
    const int p = PickBand(pPasser->m_aTables[QUICKTABLE_PASSING]);
    const int d = PickBand(pTackler->m_aTables[QUICKTABLE_TACKLING]);
    switch (p) {
    case 1:
        return d == 1 ? QUICKOUTCOME_TACKLED_CLEANLY : 21;
    case 2:
        return d == 1 ? QUICKOUTCOME_TACKLED_CLEANLY : d == 2 ? QUICKOUTCOME_TACKLED : 22;
    default: return 20 + p;
    }
}

// Keeper and tackler are drawn even when the shot turns out to miss, so the number of random draws
// up to the switch is fixed. Bands 1 and 2 are the attempts on goal, and later bands miss whatever
// the others drew.
int CFastMatchEngine::ResolveShot(CQuickPlayer* pShooter, CQuickPlayer* pGoalkeeper, CQuickPlayer* pTackler)
{
    const int s = PickBand(pShooter->m_aTables[QUICKTABLE_SHOOTING]);
    const int g = PickBand(pGoalkeeper->m_aTables[QUICKTABLE_SAVING]);
    const int h = PickBand(pGoalkeeper->m_aTables[QUICKTABLE_CATCHING]);
    const int t = PickBand(pTackler->m_aTables[QUICKTABLE_TACKLING]);
    switch (s) {
    case 1:
    case 2:
        return AttemptOnGoal(s, t, g, h, 0, QUICKOUTCOME_SHOT_BLOCKED, QUICKOUTCOME_SHOT_DEFLECTED);
    case 3: return 3;
    case 4: return 4;
    // 70 in 100 go out for a goal kick (5), the rest for a corner (6).
    case 5: return Draw100() > 30 ? 5 : 6;
    default: {
        const int r = Draw100();
        // Of 100 draws, 1 to 92 give a corner, 93 to 96 an own goal and 97 to 100 a foul by the
        // shooter.
        return r < 93 ? 6 : r > 96 ? QUICKOUTCOME_SHOOTER_FOULS : QUICKOUTCOME_OWN_GOAL;
    }
    }
}

int CFastMatchEngine::ResolveTackle(CQuickPlayer* pHolder, CQuickPlayer* pTackler, int nCardMode)
{
    const int a = PickBand(pHolder->m_aTables[QUICKTABLE_TACKLING]);
    const int d = PickBand(pTackler->m_aTables[QUICKTABLE_TACKLING]);
    switch (a) {
    case 1:
        return d == 1 ? QUICKOUTCOME_TACKLE_BEATEN_CLEANLY : QUICKOUTCOME_TACKLED_CLEANLY;
    case 2:
        if (d == 1)
            return QUICKOUTCOME_TACKLE_BEATEN_CLEANLY;
        if (d == 2)
            return QUICKOUTCOME_TACKLE_BEATEN;
        // The tackler gets there late: what comes of it depends on who he is.
        switch (pTackler->m_nClass) {
        case QUICKCLASS_DEFENDER: {
            // Of eight draws two give a throw-in, one a loose ball, two a won ball, and three let
            // the holder play on.
            const int r = plat::rand() % 8;
            return r <= 1   ? QUICKOUTCOME_LATE_TACKLE_THROW_IN
                   : r == 2 ? QUICKOUTCOME_LATE_TACKLE_LOOSE
                   : r <= 4 ? QUICKOUTCOME_TACKLED
                            : QUICKOUTCOME_PLAY_ON;
        }
        case QUICKCLASS_MIDFIELDER: {
            // Of six draws one gives a throw-in, two a loose ball, two a won ball and one lets the
            // holder play on.
            const int r = plat::rand() % 6;
            return r == 0   ? QUICKOUTCOME_LATE_TACKLE_THROW_IN
                   : r <= 2 ? QUICKOUTCOME_LATE_TACKLE_LOOSE
                   : r <= 4 ? QUICKOUTCOME_TACKLED
                            : QUICKOUTCOME_PLAY_ON;
        }
        case QUICKCLASS_ATTACKER: {
            // Of ten draws three give a throw-in, three a loose ball, three a won ball and one
            // lets the holder play on.
            const int r = plat::rand() % 10;
            return r <= 2   ? QUICKOUTCOME_LATE_TACKLE_THROW_IN
                   : r <= 5 ? QUICKOUTCOME_LATE_TACKLE_LOOSE
                   : r <= 8 ? QUICKOUTCOME_TACKLED
                            : QUICKOUTCOME_PLAY_ON;
        }
        // A tackler of the remaining class, the goalkeeper's row in the card tables included, does
        // not stop the holder and uses no draw.
        default:
            return QUICKOUTCOME_PLAY_ON;
        }
    case 3:
        return QUICKOUTCOME_TACKLE_RIDDEN;
    case 4:
    case 5:
        // The holder gets away in 40 cases of 100, and the rest are fouls. Against a man with a
        // tackling skill of 50 an unbooked tackler is thus booked in 60 x 13 per cent, about 8 in
        // 100. A tackler already booked cannot get a card here, and the second draw is not made
        // for him.
        if (Draw100() <= 40)
            return QUICKOUTCOME_TACKLE_EVADED;
        return pTackler->m_nBookings == 0 && Draw100() <= CarelessFoulBookedPercent(pHolder)
                   ? QUICKOUTCOME_CARELESS_FOUL_BOOKED
                   : QUICKOUTCOME_FOUL;
    // Band 6 leaves the switch for the bad tackle below. From there on the resolver is more than a
    // lookup: it takes 5 to 9 points off the holder's condition and raises foul counters, so it
    // must be called once for a tackle.
    default: break;
    }
    // A bad tackle.
    pHolder->Condition() -= static_cast<float>(5 + plat::rand() % 5);
    ++pHolder->m_nFouls;
    ++pTackler->m_nFouls;
    // Both indices are clamped, so a card mode or class out of range uses the nearest row instead
    // of reading past the table.
    const int nMode = std::clamp(nCardMode, 0, 2);
    const uint8_t* pRow = kCardTables[nMode][std::clamp<int>(pTackler->m_nClass, 0, 3)];
    // Chooses by the bookings the tackler had before this foul, as BookPlayer runs later in the
    // handler. With none he is booked. With one, the first number of the row is the chance in 100
    // that he is spared: 74 leaves 26 for a second booking. With more he is sent off.
    const auto booked = [&] {
        if (pTackler->m_nBookings == 0)
            return QUICKOUTCOME_FOUL_BOOKED;
        if (pTackler->m_nBookings == 1)
            return Draw100() <= pRow[0] ? QUICKOUTCOME_FOUL_SECOND_CARD_SPARED : QUICKOUTCOME_FOUL_SECOND_BOOKING;
        return QUICKOUTCOME_FOUL_SENT_OFF;
    };
    // With the row 74, 80, 90 the first draw books in 80 cases of 100. Of the other 20, a second
    // draw gives a penalty in 10 per cent, 2 in all. Of the 18 left, 18 per cent are a straight
    // red, a little over 3, and the others go back to the booking rule.
    const int r1 = Draw100();
    if (r1 <= pRow[1])
        return booked();
    // For a penalty foul there is no sparing draw: a tackler who has a booking already goes off at
    // once.
    if (Draw100() > pRow[2])
        return pTackler->m_nBookings == 0 ? QUICKOUTCOME_PENALTY_FOUL_BOOKED : QUICKOUTCOME_PENALTY_FOUL_SENT_OFF;
    return Draw100() <= kStraightRedPercent ? QUICKOUTCOME_FOUL_SENT_OFF : booked();
}

// Goals are 41 and 42 and misses 43 to 46, numbers that ResolveHeader uses for other results. A
// code has meaning just for the handler that belongs to its resolver.
int CFastMatchEngine::ResolveAttackingHeader(CQuickPlayer* pHeader, CQuickPlayer* pGoalkeeper,
                                             CQuickPlayer* pTackler)
{
    const int h = PickBand(pHeader->m_aTables[QUICKTABLE_HEADING]);
    const int g1 = PickBand(pGoalkeeper->m_aTables[QUICKTABLE_SAVING]);
    const int g2 = PickBand(pGoalkeeper->m_aTables[QUICKTABLE_SAVING]);
    // Low bands are the better ones, so the keeper gets the best of two draws. With a saving value
    // of 50 his band 1 comes up in 9.75 cases of 100 instead of 5, which makes headers harder to
    // score than shots.
    const int g = std::min(g1, g2);
    const int k = PickBand(pGoalkeeper->m_aTables[QUICKTABLE_CATCHING]);
    const int t = PickBand(pTackler->m_aTables[QUICKTABLE_TACKLING]);
    switch (h) {
    case 1:
    case 2:
        return AttemptOnGoal(h, t, g, k, 40, QUICKOUTCOME_HEADER_BLOCKED, QUICKOUTCOME_HEADER_DEFLECTED);
    case 3: return 43;
    case 4: return 44;
    default: return Draw100() > 30 ? 45 : 46;
    }
}

// Works as ResolvePass does, without the offside draw and with codes from 101 to 106. The
// thrower's crossing table is a copy of his passing table.
int CFastMatchEngine::ResolveThrowIn(CQuickPlayer* pThrower, CQuickPlayer* pOpponent)
{
    const int p = PickBand(pThrower->m_aTables[QUICKTABLE_CROSSING]);
    const int d = PickBand(pOpponent->m_aTables[QUICKTABLE_TACKLING]);
    switch (p) {
    case 1:
        return d == 1 ? QUICKOUTCOME_TACKLED_CLEANLY : 101;
    case 2:
        return d == 1 ? QUICKOUTCOME_TACKLED_CLEANLY : d == 2 ? QUICKOUTCOME_TACKLED : 102;
    default: return 100 + p;
    }
}

// Both men are drawn on heading. The opponent's band 1 wins the ball against bands 1 and 2, his
// band 2 just against band 2; from band 3 on the holder's header is lost to its own code, 43 to
// 46.
int CFastMatchEngine::ResolveHeader(CQuickPlayer* pHolder, CQuickPlayer* pOpponent)
{
    const int h = PickBand(pHolder->m_aTables[QUICKTABLE_HEADING]);
    const int d = PickBand(pOpponent->m_aTables[QUICKTABLE_HEADING]);
    switch (h) {
    case 1:
        return d == 1 ? QUICKOUTCOME_HEADER_WON_CLEANLY : 41;
    case 2:
        return d == 1 ? QUICKOUTCOME_HEADER_WON_CLEANLY : d == 2 ? QUICKOUTCOME_HEADER_WON : 42;
    default: return 40 + h;
    }
}

// A corner of band 1 can be stopped by the defender's band 1 alone. For band 2 a draw in five
// picks who deals with it: once the keeper, twice the defender, and twice nobody, so that it
// reaches an attacker.
int CFastMatchEngine::ResolveCorner(CQuickPlayer* pTaker, CQuickPlayer* pDefender, CQuickPlayer* pGoalkeeper)
{
    const int c = PickBand(pTaker->m_aTables[QUICKTABLE_PASSING]);
    const int d = PickBand(pDefender->m_aTables[QUICKTABLE_TACKLING]);
    const int g = PickBand(pGoalkeeper->m_aTables[QUICKTABLE_SAVING]);
    const int k = PickBand(pGoalkeeper->m_aTables[QUICKTABLE_CATCHING]);
    switch (c) {
    case 1:
        return d == 1 ? QUICKOUTCOME_TACKLED_CLEANLY : 51;
    case 2:
        switch (plat::rand() % 5) {
        case 0:
            if (g == 1)
                return QUICKOUTCOME_HELD;
            if (g == 2)
                return SaveOutcome(k);
            return 52;
        case 1:
        case 2:
            return d == 1 ? QUICKOUTCOME_TACKLED_CLEANLY : d == 2 ? QUICKOUTCOME_TACKLED : 52;
        default:
            return QUICKOUTCOME_CORNER_REACHED;
        }
    // Even a corner of band 3 still finds a header in 64 cases of 100 (code 52); the other 36
    // become a loose ball.
    case 3: return Draw100() >= 65 ? 53 : 52;
    default: return 50 + c;
    }
}

// Like a pass, with the keeper's passing against an opponent's tackling and the same 16 in 100 for
// offside before any skill counts.
int CFastMatchEngine::ResolveGoalKick(CQuickPlayer* pGoalkeeper, CQuickPlayer* pOpponent)
{
    if (Draw100() < 17)
        return 67;
    const int p = PickBand(pGoalkeeper->m_aTables[QUICKTABLE_PASSING]);
    const int d = PickBand(pOpponent->m_aTables[QUICKTABLE_TACKLING]);
    switch (p) {
    case 1:
        return d == 1 ? QUICKOUTCOME_TACKLED_CLEANLY : 61;
    case 2:
        return d == 1 ? QUICKOUTCOME_TACKLED_CLEANLY : d == 2 ? QUICKOUTCOME_TACKLED : 62;
    case 3:
        return Draw100() >= 65 ? QUICKOUTCOME_GOAL_KICK_LOOSE : 63;
    case 4:
        return QUICKOUTCOME_GOAL_KICK_LOOSE;
    case 5: return 66;
    default:
        return QUICKOUTCOME_GOAL_KICK_OUT;
    }
}

// More forgiving than a pass: band 3 is treated like band 2, and band 4 still arrives in 64 cases
// of 100. There is no offside draw.
int CFastMatchEngine::ResolveFreeKick(CQuickPlayer* pTaker, CQuickPlayer* pOpponent)
{
    const int p = PickBand(pTaker->m_aTables[QUICKTABLE_PASSING]);
    const int d = PickBand(pOpponent->m_aTables[QUICKTABLE_TACKLING]);
    switch (p) {
    case 1:
        return d == 1 ? QUICKOUTCOME_TACKLED_CLEANLY : 71;
    case 2:
    case 3:
        return d == 1 ? QUICKOUTCOME_TACKLED_CLEANLY : d == 2 ? QUICKOUTCOME_TACKLED : 72;
    case 4:
        return Draw100() >= 65 ? QUICKOUTCOME_FREE_KICK_LOOSE : 72;
    case 5: return 75;
    default: return 76;
    }
}

// A direct shot without a tackler, so the sole defence is the keeper, who again has the better of
// two saving draws. Band 1 loses just to his band 1. Band 2 also loses to his band 2 and, when it
// gets past him, goes in 40 times in 100.
int CFastMatchEngine::ResolveAttackingFreeKick(CQuickPlayer* pTaker, CQuickPlayer* pGoalkeeper)
{
    const int a = PickBand(pTaker->m_aTables[QUICKTABLE_SHOOTING]);
    const int g1 = PickBand(pGoalkeeper->m_aTables[QUICKTABLE_SAVING]);
    const int g2 = PickBand(pGoalkeeper->m_aTables[QUICKTABLE_SAVING]);
    const int g = std::min(g1, g2);
    const int k = PickBand(pGoalkeeper->m_aTables[QUICKTABLE_CATCHING]);
    switch (a) {
    case 1:
        return g == 1 ? QUICKOUTCOME_HELD : 81;
    case 2:
        if (g == 1)
            return QUICKOUTCOME_HELD;
        if (g == 2)
            return SaveOutcome(k);
        return Draw100() <= 40 ? 82 : 83;
    case 3: return 83;
    case 4: return 84;
    default: return Draw100() <= 30 ? 86 : 85;
    }
}

// ---- shared effects ----

void CFastMatchEngine::ScoreGoal(CClub* pSide, CQuickPlayer* pScorer, CQuickPlayer* pGoalkeeper, int nEvent)
{
    ++pSide->m_anStatistics[QUICKSTAT_GOALS];
    ++pSide->m_anStatistics[QUICKSTAT_SHOTS_ON_TARGET];
    ++pScorer->m_nGoals;
    ++pGoalkeeper->m_nGoalsConceded;
    // A goal let in is an attempt without success in the same component where
    // CountShotOnTargetSaved enters saves.
    Count(pGoalkeeper, QUICKRATING_DISTRIBUTION, false, false);
    AddEvent(pScorer, nEvent);
    // A golden goal ends the match on the spot. The return skips the kick-off, so possession and
    // the next action stay as they were; goal and event have been recorded before it.
    if (m_bInExtraTime && m_bGoldenGoalRule) {
        m_byResult = pSide == m_pHomeSide ? MATCHRESULT_HOME_GOLDEN_GOAL : MATCHRESULT_AWAY_GOLDEN_GOAL;
        m_bFinished = true;
        return;
    }
    // The side that conceded kicks off.
    GiveBall(pSide->m_pOpponent, nullptr);
    m_nAction = QUICKACTION_KICK_OFF;
}

// Must be called while possession is still as it was at the shot: the attacking side gets the goal
// and pDefender belongs to the defending one. Unlike ScoreGoal it adds no shot on target and does
// not touch the keeper's rating.
void CFastMatchEngine::OwnGoal(CQuickPlayer* pDefender)
{
    CClub* pScoring = m_pAttacking;
    ++pScoring->m_anStatistics[QUICKSTAT_GOALS];
    ++pScoring->m_abyStatistics[QUICKBYTE_OWN_GOALS_FOR];
    ++pDefender->m_nOwnGoals;
    ++m_pDefending->GetGoalkeeper()->m_nGoalsConceded;
    AddEvent(pDefender, MATCHEVENT_OWN_GOAL);
    if (m_bInExtraTime && m_bGoldenGoalRule) {
        m_byResult = pScoring == m_pHomeSide ? MATCHRESULT_HOME_GOLDEN_GOAL : MATCHRESULT_AWAY_GOLDEN_GOAL;
        m_bFinished = true;
        return;
    }
    GiveBall(m_pDefending, nullptr);
    m_nAction = QUICKACTION_KICK_OFF;
}

// Reads the attacking and defending sides, so it has to run before possession changes hands;
// otherwise the shot and the save would go to the wrong teams.
void CFastMatchEngine::CountShotOnTargetSaved(CQuickPlayer* pGoalkeeper, bool bHeld)
{
    ++m_pAttacking->m_anStatistics[QUICKSTAT_SHOTS_ON_TARGET];
    ++m_pDefending->m_anStatistics[QUICKSTAT_SAVES];
    ++pGoalkeeper->m_nSaves;
    Count(pGoalkeeper, QUICKRATING_DISTRIBUTION, true, bHeld);
}

// Plays a saved attempt to its end and answers true, or answers false and changes nothing, leaving
// the code to the caller. A held ball gives the keeper's side a goal kick, a parried one is tossed
// for, and one tipped over leaves the attackers in possession for a corner.
bool CFastMatchEngine::PlaySave(int nCode, CQuickPlayer* pGoalkeeper)
{
    switch (nCode) {
    case QUICKOUTCOME_HELD:
    case QUICKOUTCOME_HELD_HEADER:
    case QUICKOUTCOME_SAVE_HELD:
        CountShotOnTargetSaved(pGoalkeeper, true);
        SwapPossession();
        m_nAction = QUICKACTION_GOAL_KICK;
        return true;
    case QUICKOUTCOME_SAVE_PARRIED:
        CountShotOnTargetSaved(pGoalkeeper, false);
        TossPossession();
        return true;
    case QUICKOUTCOME_SAVE_TIPPED_OVER:
        CountShotOnTargetSaved(pGoalkeeper, false);
        m_nAction = QUICKACTION_CORNER;
        return true;
    default:
        return false;
    }
}

// The blocker comes away with the ball. His next action is a header one time in three, otherwise a
// pass.
void CFastMatchEngine::PlayBlock(CQuickPlayer* pTackler)
{
    Count(pTackler, QUICKRATING_DUELS, true, true);
    GiveBall(m_pDefending, pTackler);
    m_nAction = plat::rand() % 3 == 0 ? QUICKACTION_HEADER : QUICKACTION_PASS;
}

// For balls won from throw-ins, corners, goal kicks and free kicks. It enters the duel in the
// rating but not in the tackles won, which ActionPassing and ActionTackling count themselves.
void CFastMatchEngine::PlayWonBack(CQuickPlayer* pOpponent, int nCode)
{
    Count(pOpponent, QUICKRATING_DUELS, true, nCode == QUICKOUTCOME_TACKLED_CLEANLY);
    GiveBall(m_pDefending, pOpponent);
}

// Raises m_nBookings, by which ResolveTackle judges the player's next foul. The side is taken from
// the player, so possession does not matter. For a second yellow the booking event comes first and
// the sending-off follows it.
void CFastMatchEngine::BookPlayer(CQuickPlayer* pPlayer, bool bSentOff)
{
    ++pPlayer->m_nBookings;
    ++pPlayer->m_nBookingEvents;
    ++pPlayer->m_pSide->m_anStatistics[QUICKSTAT_BOOKINGS];
    AddEvent(pPlayer, MATCHEVENT_BOOKED);
    if (bSentOff)
        SendOff(pPlayer);
}

// Used for straight reds too, so it leaves the bookings alone.
void CFastMatchEngine::SendOff(CQuickPlayer* pPlayer)
{
    pPlayer->m_bySentOff = 1;
    ++pPlayer->m_nSendingsOff;
    CClub* pSide = pPlayer->m_pSide;
    ++pSide->m_anStatistics[QUICKSTAT_SENDINGS_OFF];
    AddEvent(pPlayer, MATCHEVENT_SENT_OFF);
    // Both pointers are dropped so that no later action starts from a man who is off the pitch.
    // For m_pLastTackler this works because ActionTackling sets it before the card is given.
    if (pSide->m_pCurrentPlayer == pPlayer)
        pSide->m_pCurrentPlayer = nullptr;
    if (m_pLastTackler == pPlayer)
        m_pLastTackler = nullptr;
}

// Holders without a database player, or already hurt, are passed over. With a proneness of 50 the
// share gives 50 * 18 = 900 in ten thousand when fresh, 1350 at a condition of 50 and 1800 at 0.
// The condition read here already lacks what ResolveTackle took off for the same tackle.
void CFastMatchEngine::InjureAfterTackle(CQuickPlayer* pHolder)
{
    CPlayerDatabase* pPlayer = pHolder->m_pPlayer;
    if (!pPlayer || pHolder->m_byInjured)
        return;
    const float fSpent = std::clamp(1.0f - pHolder->Condition() / 100.0f, 0.0f, 1.0f);
    const int nProne = pPlayer->m_awAttributes[PLAYER_ATTRIBUTE_INJURYPRONE] / 100;
    // Per ten thousand.
    const int nChance = static_cast<int>(static_cast<float>(nProne * kInjuryShare) * (1.0f + fSpent));
    if (static_cast<int>(plat::rand() % 10000) >= nChance)
        return;
    pHolder->m_byInjured = 1;
    pPlayer->DoInjury(plat::rand() & 7, true);
    AddEvent(pHolder, MATCHEVENT_INJURED);
    CClub* pSide = pHolder->m_pSide;
    ++pSide->m_abyStatistics[QUICKBYTE_INJURIES];
    // Comes last, after flag, event and count, so the injury is recorded before the man is
    // replaced.
    Substitute(pSide, pHolder);
}

// ---- handlers ----

void CFastMatchEngine::ActionPassing()
{
    CQuickPlayer* pPasser = m_pHolder;
    CQuickPlayer* pTackler = GetTackler(m_pDefending, -1);
    const int nCode = ResolvePass(pPasser, pTackler);
    ++m_pAttacking->m_anStatistics[QUICKSTAT_PASSES];
    Count(pPasser, QUICKRATING_DISTRIBUTION, nCode == 21 || nCode == 22, nCode == 21);
    switch (nCode) {
    case 21:
    case 22:
        ++m_pAttacking->m_anStatistics[QUICKSTAT_PASSES_COMPLETED];
        PassToReceiver();
        break;
    case 23:
    case 24: TossPossession(); break;
    case 25: SwapAndPick(); break;
    case 26:
        // Possession is swapped first, so that the throw-in is taken by the other side.
        SwapPossession();
        m_nAction = QUICKACTION_THROW_IN;
        break;
    case 27:
        // The swap stands between the two counters on purpose: the offside goes to the side that
        // passed, the free kick gained to the side that has the ball afterwards.
        ++m_pAttacking->m_anStatistics[QUICKSTAT_OFFSIDES];
        SwapPossession();
        ++m_pAttacking->m_abyStatistics[QUICKBYTE_OFFSIDE_FREE_KICKS];
        m_nAction = QUICKACTION_FREE_KICK;
        break;
    case QUICKOUTCOME_TACKLED_CLEANLY:
    case QUICKOUTCOME_TACKLED:
        Count(pTackler, QUICKRATING_DUELS, true, nCode == QUICKOUTCOME_TACKLED_CLEANLY);
        ++pTackler->m_nTacklesWon;
        ++m_pDefending->m_anStatistics[QUICKSTAT_TACKLES_WON];
        GiveBall(m_pDefending, pTackler);
        break;
    default:
        // An unknown code is logged and nothing more: possession and the next action stay as they
        // were, though the attempt has been counted. The other handlers do the same.
        DebugLog(5, "[CFastMatchEngine::ActionPassing] Warning Undefined PASS_? [%d]", nCode);
        break;
    }
}

void CFastMatchEngine::ActionShooting()
{
    CQuickPlayer* pShooter = m_pHolder;
    CQuickPlayer* pGoalkeeper = m_pDefending->GetGoalkeeper();
    CQuickPlayer* pTackler = GetTackler(m_pDefending, pShooter->m_nClass);
    const int nCode = ResolveShot(pShooter, pGoalkeeper, pTackler);
    ++m_pAttacking->m_anStatistics[QUICKSTAT_SHOTS];
    const bool bGoal = nCode == 1 || nCode == 2;
    const bool bOnTarget = bGoal || IsSave(nCode);
    Count(pShooter, QUICKRATING_SHOOTING, bOnTarget, bGoal);
    // A true answer means counters, possession and next action are done; going on to the switch
    // would log a save as an undefined code.
    if (PlaySave(nCode, pGoalkeeper))
        return;
    switch (nCode) {
    case 1:
    case 2: ScoreGoal(m_pAttacking, pShooter, pGoalkeeper, MATCHEVENT_GOAL); break;
    case 3: TossPossession(); break;
    case 4:
    case 5:
        SwapPossession();
        m_nAction = QUICKACTION_GOAL_KICK;
        break;
    // No swap, as the attacking side takes the corner.
    case 6:
    case QUICKOUTCOME_SHOT_DEFLECTED:
        m_nAction = QUICKACTION_CORNER;
        break;
    case QUICKOUTCOME_SHOT_BLOCKED:
        PlayBlock(pTackler);
        break;
    case QUICKOUTCOME_OWN_GOAL:
        // Called before any change of possession, since OwnGoal credits whichever side is
        // attacking.
        OwnGoal(pTackler);
        break;
    case QUICKOUTCOME_SHOOTER_FOULS:
        ++pShooter->m_nFouls;
        // Counted before the swap, while the shooter's side is still the attacking one.
        ++m_pAttacking->m_anStatistics[QUICKSTAT_FOULS];
        AddEvent(pShooter, MATCHEVENT_FOUL);
        SwapPossession();
        m_nAction = QUICKACTION_FREE_KICK;
        break;
    default:
        DebugLog(5, "[CFastMatchEngine::ActionShooting] Warning Undefined SHOOT_? [%d]", nCode);
        break;
    }
}

void CFastMatchEngine::ActionTackling()
{
    CQuickPlayer* pHolder = m_pHolder;
    CQuickPlayer* pTackler = GetTackler(m_pDefending, pHolder->m_nClass);
    // Draws again while the same man as in the last tackle comes up, so that one defender does not
    // make every challenge. If the draws run out he may tackle twice running.
    for (int n = 0; n < kMaxDraws && pTackler == m_pLastTackler; ++n)
        pTackler = GetTackler(m_pDefending, pHolder->m_nClass);
    // Stored before the outcome is played, so that SendOff can clear it again if this tackle costs
    // him his place.
    m_pLastTackler = pTackler;
    const int nCode = ResolveTackle(pHolder, pTackler, m_pDefending->m_nCardMode);
    // The outcomes in which the holder still has the ball and play goes on without a stoppage.
    const bool bKept = nCode == QUICKOUTCOME_TACKLE_RIDDEN || nCode == QUICKOUTCOME_TACKLE_EVADED ||
                       nCode == QUICKOUTCOME_TACKLE_BEATEN_CLEANLY || nCode == QUICKOUTCOME_TACKLE_BEATEN ||
                       nCode == QUICKOUTCOME_PLAY_ON;
    Count(pHolder, QUICKRATING_DUELS, bKept || nCode == QUICKOUTCOME_FOUL,
          nCode == QUICKOUTCOME_TACKLE_BEATEN_CLEANLY || nCode == QUICKOUTCOME_TACKLE_RIDDEN);
    Count(pTackler, QUICKRATING_DUELS, nCode == QUICKOUTCOME_TACKLED_CLEANLY || nCode == QUICKOUTCOME_TACKLED,
          nCode == QUICKOUTCOME_TACKLED_CLEANLY);
    // The codes that come from the bad-tackle part of ResolveTackle. They share the side's foul
    // count here and the risk of injury at the end; a careless foul that is booked is not among
    // them and counts its foul in its own case.
    const bool bBadTackle = nCode == QUICKOUTCOME_FOUL_BOOKED || nCode == QUICKOUTCOME_FOUL_SENT_OFF ||
                            nCode == QUICKOUTCOME_FOUL_SECOND_CARD_SPARED ||
                            nCode == QUICKOUTCOME_FOUL_SECOND_BOOKING || nCode == QUICKOUTCOME_PENALTY_FOUL_BOOKED ||
                            nCode == QUICKOUTCOME_PENALTY_FOUL_SENT_OFF;
    if (bBadTackle)
        ++m_pDefending->m_anStatistics[QUICKSTAT_FOULS];
    // A forward is fouled within shooting range, so his side gets a direct attempt; a foul on any
    // other class is restarted with an ordinary free kick.
    const int nFreeKick =
        pHolder->m_nClass == QUICKCLASS_ATTACKER ? QUICKACTION_ATTACKING_FREE_KICK : QUICKACTION_FREE_KICK;
    switch (nCode) {
    case QUICKOUTCOME_PLAY_ON:
    case QUICKOUTCOME_TACKLE_RIDDEN:
    case QUICKOUTCOME_TACKLE_EVADED:
    case QUICKOUTCOME_TACKLE_BEATEN_CLEANLY:
    case QUICKOUTCOME_TACKLE_BEATEN:
        break;
    case QUICKOUTCOME_TACKLED_CLEANLY:
    case QUICKOUTCOME_TACKLED:
        ++pTackler->m_nTacklesWon;
        ++m_pDefending->m_anStatistics[QUICKSTAT_TACKLES_WON];
        GiveBall(m_pDefending, pTackler);
        break;
    case QUICKOUTCOME_FOUL:
    case QUICKOUTCOME_FOUL_SECOND_CARD_SPARED:
        m_nAction = nFreeKick;
        break;
    case QUICKOUTCOME_CARELESS_FOUL_BOOKED:
        ++m_pDefending->m_anStatistics[QUICKSTAT_FOULS];
        BookPlayer(pTackler, false);
        m_nAction = nFreeKick;
        break;
    case QUICKOUTCOME_FOUL_BOOKED:
        BookPlayer(pTackler, false);
        m_nAction = nFreeKick;
        break;
    case QUICKOUTCOME_FOUL_SENT_OFF:
        // A straight red, or a man with two bookings or more: no new booking is entered, in
        // contrast to the second yellow below, which adds both a booking and a sending-off.
        SendOff(pTackler);
        m_nAction = nFreeKick;
        break;
    case QUICKOUTCOME_FOUL_SECOND_BOOKING:
        BookPlayer(pTackler, true);
        m_nAction = nFreeKick;
        break;
    case QUICKOUTCOME_PENALTY_FOUL_BOOKED:
        BookPlayer(pTackler, false);
        m_nAction = QUICKACTION_PENALTY;
        break;
    case QUICKOUTCOME_PENALTY_FOUL_SENT_OFF:
        SendOff(pTackler);
        m_nAction = QUICKACTION_PENALTY;
        break;
    case QUICKOUTCOME_LATE_TACKLE_THROW_IN:
        // Possession is not swapped, so the holder's side takes the throw.
        m_nAction = QUICKACTION_THROW_IN;
        break;
    case QUICKOUTCOME_LATE_TACKLE_LOOSE:
        TossPossession();
        break;
    case QUICKOUTCOME_LATE_TACKLE_CORNER:
        m_nAction = QUICKACTION_CORNER;
        break;
    default:
        DebugLog(5, "[CFastMatchEngine::ActionTackling] Warning Undefined TACKLING_? [%d]", nCode);
        break;
    }
    // pHolder is the man who was tackled, kept from the start of the action. This runs after cards
    // and restart are settled, and it may end in his substitution.
    if (bBadTackle)
        InjureAfterTackle(pHolder);
}

// Here 41 and 42 mean that the holder's side keeps the ball, so nothing has to change; in
// ActionAttackingHeading the same numbers are goals.
void CFastMatchEngine::ActionHeading()
{
    CQuickPlayer* pHolder = m_pHolder;
    CQuickPlayer* pOpponent = GetTackler(m_pDefending, pHolder->m_nClass);
    const int nCode = ResolveHeader(pHolder, pOpponent);
    ++m_pAttacking->m_anStatistics[QUICKSTAT_HEADERS];
    Count(pHolder, QUICKRATING_HEADING, nCode == 41 || nCode == 42, nCode == 41);
    Count(pOpponent, QUICKRATING_HEADING, nCode == QUICKOUTCOME_HEADER_WON_CLEANLY || nCode == QUICKOUTCOME_HEADER_WON,
          nCode == QUICKOUTCOME_HEADER_WON_CLEANLY);
    switch (nCode) {
    case 41:
    case 42: break;
    case 43:
    case 44: TossPossession(); break;
    case 45: SwapAndPick(); break;
    case 46:
        SwapPossession();
        m_nAction = QUICKACTION_THROW_IN;
        break;
    case QUICKOUTCOME_HEADER_WON_CLEANLY:
    case QUICKOUTCOME_HEADER_WON:
        GiveBall(m_pDefending, pOpponent);
        break;
    default:
        DebugLog(5, "[CFastMatchEngine::ActionHeading] Warning Undefined HEADING_? [%d]", nCode);
        break;
    }
}

// An attempt at goal with the head counts both as a header and as a shot, but it is rated under
// heading alone. Saves go through PlaySave as for ActionShooting.
void CFastMatchEngine::ActionAttackingHeading()
{
    CQuickPlayer* pHeader = m_pHolder;
    CQuickPlayer* pGoalkeeper = m_pDefending->GetGoalkeeper();
    CQuickPlayer* pTackler = GetTackler(m_pDefending, pHeader->m_nClass);
    const int nCode = ResolveAttackingHeader(pHeader, pGoalkeeper, pTackler);
    ++m_pAttacking->m_anStatistics[QUICKSTAT_HEADERS];
    ++m_pAttacking->m_anStatistics[QUICKSTAT_SHOTS];
    const bool bGoal = nCode == 41 || nCode == 42;
    const bool bOnTarget = bGoal || IsSave(nCode);
    Count(pHeader, QUICKRATING_HEADING, bOnTarget, bGoal);
    if (PlaySave(nCode, pGoalkeeper))
        return;
    switch (nCode) {
    case 41:
    case 42:
        ScoreGoal(m_pAttacking, pHeader, pGoalkeeper, MATCHEVENT_GOAL);
        break;
    case 46:
    case QUICKOUTCOME_HEADER_DEFLECTED:
        m_nAction = QUICKACTION_CORNER;
        break;
    case 43: TossPossession(); break;
    case 44:
    case 45:
        SwapPossession();
        m_nAction = QUICKACTION_GOAL_KICK;
        break;
    case QUICKOUTCOME_HEADER_BLOCKED:
        PlayBlock(pTackler);
        break;
    default:
        DebugLog(5, "[CFastMatchEngine::ActionAttackingHeading] Warning Undefined ATTACKING_HEADING_? [%d]", nCode);
        break;
    }
}

// Bands 1 and 2 reach a receiver, bands 3 to 5 leave a ball that is tossed for, and band 6 goes to
// the other side. A throw cut out by the opponent ends in PlayWonBack.
void CFastMatchEngine::ActionThrowin()
{
    CQuickPlayer* pThrower = m_pHolder;
    CQuickPlayer* pOpponent = GetTackler(m_pDefending, pThrower->m_nClass);
    const int nCode = ResolveThrowIn(pThrower, pOpponent);
    ++m_pAttacking->m_anStatistics[QUICKSTAT_THROW_INS];
    Count(pThrower, QUICKRATING_DISTRIBUTION, nCode == 101 || nCode == 102, nCode == 101);
    switch (nCode) {
    case 101:
    case 102: PassToReceiver(); break;
    case 103:
    case 104:
    case 105: TossPossession(); break;
    case 106: SwapAndPick(); break;
    case QUICKOUTCOME_TACKLED_CLEANLY:
    case QUICKOUTCOME_TACKLED:
        PlayWonBack(pOpponent, nCode);
        break;
    default:
        DebugLog(5, "[CFastMatchEngine::ActionThrowin] Warning Undefined THROWIN_? [%d]", nCode);
        break;
    }
}

// The taker is made his side's current player before the outcome is played. A corner is no shot,
// so saves are handled in the switch here rather than by PlaySave, which would add a shot on
// target and a save.
void CFastMatchEngine::ActionCornerKick()
{
    CQuickPlayer* pTaker = m_pAttacking->PickSetPieceTaker();
    m_pAttacking->m_pCurrentPlayer = pTaker;
    CQuickPlayer* pDefender = m_pDefending->PickDefender();
    // A man sent off cannot defend the corner, so another is drawn, within the limit of kMaxDraws.
    for (int n = 0; n < kMaxDraws && pDefender->m_bySentOff; ++n)
        pDefender = m_pDefending->PickDefender();
    CQuickPlayer* pGoalkeeper = m_pDefending->GetGoalkeeper();
    const int nCode = ResolveCorner(pTaker, pDefender, pGoalkeeper);
    ++m_pAttacking->m_anStatistics[QUICKSTAT_CORNERS];
    const bool bReached = nCode == 51 || nCode == 52 || nCode == QUICKOUTCOME_CORNER_REACHED;
    Count(pTaker, QUICKRATING_DISTRIBUTION, bReached, nCode == 51);
    switch (nCode) {
    case QUICKOUTCOME_HELD:
    case QUICKOUTCOME_SAVE_HELD:
        Count(pGoalkeeper, QUICKRATING_DISTRIBUTION, true, true);
        SwapPossession();
        m_nAction = QUICKACTION_GOAL_KICK;
        break;
    case 55:
        SwapPossession();
        m_nAction = QUICKACTION_GOAL_KICK;
        break;
    case QUICKOUTCOME_TACKLED_CLEANLY:
    case QUICKOUTCOME_TACKLED:
        PlayWonBack(pDefender, nCode);
        // Set after PlayWonBack so that it stands as the next action: a header one time in four,
        // otherwise a pass.
        m_nAction = (plat::rand() & 3) == 0 ? QUICKACTION_HEADER : QUICKACTION_PASS;
        break;
    case 51:
    case QUICKOUTCOME_CORNER_REACHED:
        PassToReceiver();
        // One chance in four of a header at goal, otherwise a shot. Code 52, the less exact
        // corner, leads to a header in every case.
        m_nAction = (plat::rand() & 3) == 0 ? QUICKACTION_ATTACKING_HEADER : QUICKACTION_SHOT;
        break;
    case 52:
        PassToReceiver();
        m_nAction = QUICKACTION_ATTACKING_HEADER;
        break;
    case 53:
    case 54:
    case QUICKOUTCOME_SAVE_PARRIED:
        TossPossession();
        break;
    case 56:
        SwapPossession();
        m_nAction = QUICKACTION_THROW_IN;
        break;
    case QUICKOUTCOME_SAVE_TIPPED_OVER:
        m_nAction = QUICKACTION_CORNER;
        break;
    default:
        DebugLog(5, "[CFastMatchEngine::ActionCornerKick] Warning Undefined CORNER_? [%d]", nCode);
        break;
    }
}

// Expects the side that kicks to be the attacking one already, which is why the handlers swap
// possession before they set this action.
void CFastMatchEngine::ActionGoalKick()
{
    CQuickPlayer* pGoalkeeper = m_pAttacking->GetGoalkeeper();
    m_pAttacking->m_pCurrentPlayer = pGoalkeeper;
    CQuickPlayer* pOpponent = GetTackler(m_pDefending, -1);
    const int nCode = ResolveGoalKick(pGoalkeeper, pOpponent);
    ++m_pAttacking->m_anStatistics[QUICKSTAT_GOAL_KICKS];
    Count(pGoalkeeper, QUICKRATING_DISTRIBUTION, nCode == 61 || nCode == 62, nCode == 61);
    switch (nCode) {
    case 61:
        ++m_pAttacking->m_anStatistics[QUICKSTAT_GOAL_KICKS_SHORT];
        PassToReceiver();
        m_nAction = QUICKACTION_PASS;
        break;
    case 62:
        ++m_pAttacking->m_anStatistics[QUICKSTAT_GOAL_KICKS_LONG];
        PassToReceiver();
        m_nAction = (plat::rand() & 3) == 0 ? QUICKACTION_HEADER : QUICKACTION_PASS;
        break;
    case 63:
    case QUICKOUTCOME_GOAL_KICK_LOOSE:
        TossPossession();
        break;
    case 66: SwapAndPick(); break;
    case 67:
        // Counted as in ActionPassing, one counter on either side of the swap. The receiver is
        // found before the swap, while the kicking side still has the ball.
        ++m_pAttacking->m_anStatistics[QUICKSTAT_OFFSIDES];
        PassToReceiver();
        SwapPossession();
        ++m_pAttacking->m_abyStatistics[QUICKBYTE_OFFSIDE_FREE_KICKS];
        m_nAction = QUICKACTION_FREE_KICK;
        break;
    case QUICKOUTCOME_GOAL_KICK_OUT:
        SwapPossession();
        m_nAction = QUICKACTION_THROW_IN;
        break;
    case QUICKOUTCOME_TACKLED_CLEANLY:
    case QUICKOUTCOME_TACKLED:
        PlayWonBack(pOpponent, nCode);
        break;
    default:
        DebugLog(5, "[CFastMatchEngine::ActionGoalKick] Warning Undefined GOALKICK_? [%d]", nCode);
        break;
    }
}

// The opponent is drawn to suit the class of the taker, not of the man who was fouled. After code
// 72 the next action is a header one time in three; code 71 leaves it as PassToReceiver left it.
void CFastMatchEngine::ActionNormalFreeKick()
{
    CQuickPlayer* pTaker = m_pAttacking->PickSetPieceTaker();
    m_pAttacking->m_pCurrentPlayer = pTaker;
    CQuickPlayer* pOpponent = GetTackler(m_pDefending, pTaker->m_nClass);
    const int nCode = ResolveFreeKick(pTaker, pOpponent);
    ++m_pAttacking->m_anStatistics[QUICKSTAT_FREE_KICKS];
    Count(pTaker, QUICKRATING_DISTRIBUTION, nCode == 71 || nCode == 72, nCode == 71);
    switch (nCode) {
    case 71: PassToReceiver(); break;
    case 72:
        PassToReceiver();
        m_nAction = plat::rand() % 3 == 0 ? QUICKACTION_HEADER : QUICKACTION_PASS;
        break;
    case 75:
    case QUICKOUTCOME_FREE_KICK_LOOSE:
        TossPossession();
        break;
    case 76: SwapAndPick(); break;
    case QUICKOUTCOME_TACKLED_CLEANLY:
    case QUICKOUTCOME_TACKLED:
        PlayWonBack(pOpponent, nCode);
        break;
    default:
        DebugLog(5, "[CFastMatchEngine::ActionNormalFreeKick] Warning Undefined FREEKICK_? [%d]", nCode);
        break;
    }
}

// Counts as a shot as well as an attacking free kick, and is rated under shooting. No tackler is
// drawn.
void CFastMatchEngine::ActionAttackingFreeKick()
{
    CQuickPlayer* pTaker = m_pAttacking->PickSetPieceTaker();
    m_pAttacking->m_pCurrentPlayer = pTaker;
    CQuickPlayer* pGoalkeeper = m_pDefending->GetGoalkeeper();
    const int nCode = ResolveAttackingFreeKick(pTaker, pGoalkeeper);
    ++m_pAttacking->m_anStatistics[QUICKSTAT_SHOTS];
    ++m_pAttacking->m_anStatistics[QUICKSTAT_ATTACKING_FREE_KICKS];
    const bool bGoal = nCode == 81 || nCode == 82;
    const bool bOnTarget = bGoal || IsSave(nCode);
    Count(pTaker, QUICKRATING_SHOOTING, bOnTarget, bGoal);
    if (PlaySave(nCode, pGoalkeeper))
        return;
    switch (nCode) {
    case 81:
    case 82:
        ScoreGoal(m_pAttacking, pTaker, pGoalkeeper, MATCHEVENT_GOAL);
        break;
    case 83: TossPossession(); break;
    case 84:
    case 85:
        SwapPossession();
        m_nAction = QUICKACTION_GOAL_KICK;
        break;
    case 86:
        // Two in three of these become a corner. As code 86 is 30 in 100 of the taker's bands 5
        // and 6, about 20 in 100 of those kicks end in one.
        if (plat::rand() % 3 != 0)
            m_nAction = QUICKACTION_CORNER;
        else
            TossPossession();
        break;
    default:
        DebugLog(5, "[CFastMatchEngine::ActionAttackingFreeKick] Warning Undefined ATTACKING_FREEKICK_? [%d]",
                 nCode);
        break;
    }
}

// Every known outcome raises either the penalties scored or the penalties missed, so the two add
// up to the penalties taken.
void CFastMatchEngine::ActionPenalty()
{
    CQuickPlayer* pTaker = m_pAttacking->PickSetPieceTaker();
    m_pAttacking->m_pCurrentPlayer = pTaker;
    CQuickPlayer* pGoalkeeper = m_pDefending->GetGoalkeeper();
    const int nCode = ResolvePenalty(pTaker, pGoalkeeper);
    ++m_pAttacking->m_anStatistics[QUICKSTAT_SHOTS];
    ++m_pAttacking->m_anStatistics[QUICKSTAT_PENALTIES];
    ++pTaker->m_nPenaltiesTaken;
    const bool bGoal = nCode == 91 || nCode == 92;
    Count(pTaker, QUICKRATING_SHOOTING, bGoal || nCode == QUICKOUTCOME_HELD, bGoal);
    switch (nCode) {
    case 91:
    case 92:
        ++pTaker->m_nPenaltiesScored;
        ++m_pAttacking->m_anStatistics[QUICKSTAT_PENALTIES_SCORED];
        // ScoreGoal adds the goal and the shot on target, so just the penalty counters are raised
        // here. The event code marks the goal as a penalty.
        ScoreGoal(m_pAttacking, pTaker, pGoalkeeper, MATCHEVENT_PENALTY_SCORED);
        break;
    // Handled here and not by PlaySave, because a saved penalty also counts as missed and has an
    // event of its own. The counters come before the swap, as CountShotOnTargetSaved requires.
    case QUICKOUTCOME_HELD:
        ++pTaker->m_nPenaltiesMissed;
        AddEvent(pTaker, MATCHEVENT_PENALTY_MISSED);
        CountShotOnTargetSaved(pGoalkeeper, true);
        SwapPossession();
        m_nAction = QUICKACTION_GOAL_KICK;
        break;
    // All four misses end alike, with a goal kick for the other side: there is no rebound and no
    // corner from a penalty.
    case 93:
    case 94:
    case 95:
    case 96:
        ++pTaker->m_nPenaltiesMissed;
        AddEvent(pTaker, MATCHEVENT_PENALTY_MISSED);
        SwapPossession();
        m_nAction = QUICKACTION_GOAL_KICK;
        break;
    default:
        DebugLog(5, "[CFastMatchEngine::ActionPenalty] Warning Undefined PENALTY_? [%d]", nCode);
        break;
    }
}
