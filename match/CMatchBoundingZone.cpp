/*
 * Stops balls, ways and points at the sides of an upright box whose faces can be switched on or
 * left open. Create works out the box, the way-round corners and the entrance, and the other
 * methods only read them, so it has to run first. A ball test turns its query into the state after
 * the hit, while the path search swaps a walker's target for the next waypoint and uses the
 * segment test to check a straight way to the entrance. A point can also be pushed clear of the
 * faces by a margin. Flags tell for each face whether it is there, and for the zone whether it
 * acts from inside, outside or both.
 */
#include "match/CMatchBoundingZone.h"

#include "common/DebugLog.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Axis 0 is x, 1 is y and anything else z, which lets the collision loops handle x and y with the
// same code, the other planar axis being 1 - a.
int32_t& Axis(CVector& v, int a)
{
    return a == 0 ? v.x : a == 1 ? v.y : v.z;
}

int32_t Axis(const CVector& v, int a)
{
    return a == 0 ? v.x : a == 1 ? v.y : v.z;
}

// Face bits of the min and max side of each axis.
const uint32_t kMinFace[3] = {ZONE_MIN_X, ZONE_MIN_Y, ZONE_BOTTOM};
const uint32_t kMaxFace[3] = {ZONE_MAX_X, ZONE_MAX_Y, ZONE_TOP};

// Stands in for the squared distance of a corner that may not be used. It loses against any usable
// corner less than about 31,600 units away.
constexpr uint32_t kMaskedCorner = 999999999;
// Bit of each corner in the corner mask.
const uint8_t kCornerBit[4] = {1, 4, 2, 8};

// The velocity after a hit: scaled by the factors, small components stopped,
// the component of the plane's axis turned back.
CVector Rebound(const CVector& v, float fFactor, int nAxis)
{
    CVector out;
    v.Scale(fFactor, out);
    // Small components are stopped after scaling, so the factor decides what counts as small: 200
    // survives a factor of 1 but is stopped at 0.5, where it becomes 100.
    for (int a = 0; a < 3; ++a)
        if (std::abs(Axis(out, a)) < 120)
            Axis(out, a) = 0;
    // With factor 0.5 and axis 0, (1000, 200, -300) scales to (500, 100, -150), loses its y and
    // leaves as (-500, 0, -150).
    Axis(out, nAxis) = -Axis(out, nAxis);
    return out;
}

}  // namespace

// Builds the box from its centre and half size. Faces missing from the flags are open sides, and
// the first one found becomes the entrance.
void CMatchBoundingZone::Create(const CVector& centre, const CVector& halfSize, float fFactor, uint32_t dwFlags,
                                uint8_t byCornerMask)
{
    m_vMin = centre - halfSize;
    // The centre's z is the floor of the box, not its middle: z 0 with a half height of 244 gives
    // a box from 0 to 244.
    m_vMin.z = centre.z;
    m_vMax = centre + halfSize;
    m_nLeft = m_vMin.x;
    m_nTop = m_vMin.y;
    m_nRight = m_vMax.x;
    m_nBottom = m_vMax.y;
    m_fFactor = fFactor;
    m_dwFlags = dwFlags;
    m_byCornerMask = byCornerMask;
    // Corners are numbered 0 (min x, min y), 1 (max x, min y), 2 (min x, max y) and 3 (max x, max
    // y); the tables in FindPathAround rely on this order. They lie a margin outside the box so
    // that a walker sent to one stays clear of the walls.
    m_avCorners[0].Set(m_vMin.x - kCornerMargin, m_vMin.y - kCornerMargin, 0);
    m_avCorners[1].Set(m_vMax.x + kCornerMargin, m_vMin.y - kCornerMargin, 0);
    m_avCorners[2].Set(m_vMin.x - kCornerMargin, m_vMax.y + kCornerMargin, 0);
    m_avCorners[3].Set(m_vMax.x + kCornerMargin, m_vMax.y + kCornerMargin, 0);

    const int32_t nMidX = m_vMin.x + (m_vMax.x - m_vMin.x) / 2;
    const int32_t nMidY = m_vMin.y + (m_vMax.y - m_vMin.y) / 2;
    // One entrance is kept even if several sides are open, in the order min y, max y, min x, max
    // x. It lies at the middle of its side, on the border itself. A box closed on all four sides
    // has none.
    m_bHasEntrance = true;
    if (!(dwFlags & ZONE_MIN_Y)) {
        m_byEntranceSide = ZONE_MIN_Y;
        m_vEntrance.Set(nMidX, m_vMin.y, 0);
    } else if (!(dwFlags & ZONE_MAX_Y)) {
        m_byEntranceSide = ZONE_MAX_Y;
        m_vEntrance.Set(nMidX, m_vMax.y, 0);
    } else if (!(dwFlags & ZONE_MIN_X)) {
        m_byEntranceSide = ZONE_MIN_X;
        m_vEntrance.Set(m_vMin.x, nMidY, 0);
    } else if (!(dwFlags & ZONE_MAX_X)) {
        m_byEntranceSide = ZONE_MAX_X;
        m_vEntrance.Set(m_vMax.x, nMidY, 0);
    } else {
        m_bHasEntrance = false;
        m_byEntranceSide = 0;
        m_vEntrance = CVector();
    }
    for (int i = 0; i < 4; ++i)
        m_adwCornerToEntrance[i] = m_bHasEntrance ? uint32_t(m_avCorners[i].SquaredDistance2D(m_vEntrance)) : 0;
}

// The border counts as within, here and in IsBelowMax.
bool CMatchBoundingZone::IsAboveMin(const CVector& p) const
{
    return p.x >= m_vMin.x && p.y >= m_vMin.y && p.z >= m_vMin.z;
}

bool CMatchBoundingZone::IsBelowMax(const CVector& p) const
{
    return p.x <= m_vMax.x && p.y <= m_vMax.y && p.z <= m_vMax.z;
}

// Finds the earliest face the ball meets and writes the place and velocity after the hit into the
// query. The impact time goes in as the latest that still counts and comes out as that of the hit;
// without a hit the query is left as it was. The ball's z is its underside, so it lands on a top
// at the top's own height but meets a bottom from below a full diameter lower.
bool CMatchBoundingZone::TestBallCollision(BALLCOLLISIONQUERY& query) const
{
    const int32_t r = query.nRadius;
    // Start and velocity are copied first, so writing the results cannot disturb the sums.
    const CVector old = *query.pStart;
    const CVector v = *query.pVelocity;
    const float fFactor = m_fFactor * query.fFactor;
    // A ball starting level with or above an outside top can only land on it.
    const bool bSkipInsideSides = old.z >= m_vMax.z && Has(ZONE_OUTSIDE | ZONE_TOP);

    int nHitAxis = -1;
    CVector hitPoint, hitVelocity;
    for (int a = 0; a < 2; ++a) {
        const int32_t va = Axis(v, a);
        if (va == 0)
            continue;
        const int32_t nOld = Axis(old, a), nMin = Axis(m_vMin, a), nMax = Axis(m_vMax, a);
        int32_t nPlane;
        // Moving up an axis, the ball can meet the near face from outside or the far face from
        // inside. The plane is shifted by the radius because it is the ball's centre that is
        // followed.
        if (va > 0) {
            if (Has(ZONE_OUTSIDE | kMinFace[a]) && nOld <= nMin)
                nPlane = nMin - r;
            else if (!bSkipInsideSides && Has(ZONE_INSIDE | kMaxFace[a]) && nOld <= nMax)
                nPlane = nMax - r;
            else
                continue;
        } else {
            if (Has(ZONE_OUTSIDE | kMaxFace[a]) && nOld >= nMax)
                nPlane = nMax + r;
            else if (!bSkipInsideSides && Has(ZONE_INSIDE | kMinFace[a]) && nOld >= nMin)
                nPlane = nMin + r;
            else
                continue;
        }
        // Time is in units of the velocity: from 900 at speed 200 towards a face at 1000 with
        // radius 11, the plane is 989 and t is 0.445. A ball already closer than its radius gets a
        // negative t, which still counts and sets it back on the plane.
        const float t = float(double(nPlane - nOld) / va);
        const int b = 1 - a;
        CVector crossing;
        Axis(crossing, a) = nPlane;
        Axis(crossing, b) = Axis(old, b) + TruncateToInt(Axis(v, b) * double(t));
        crossing.z = old.z + TruncateToInt(v.z * double(t));
        const bool bOnFace = Axis(crossing, b) >= Axis(m_vMin, b) - r && Axis(crossing, b) <= Axis(m_vMax, b) + r &&
                             crossing.z >= m_vMin.z - 2 * r && crossing.z <= m_vMax.z;
        // Lowering the impact time here makes the later axis, and the top and bottom below, beat
        // this hit or tie with it to replace it.
        if (bOnFace && t <= query.fImpactTime) {
            query.fImpactTime = t;
            nHitAxis = a;
            hitPoint = crossing;
            hitVelocity = Rebound(v, fFactor, a);
        }
    }

    // Top and bottom come last and are measured against the best side hit, so a hit here can be
    // returned at once.
    if (v.z != 0) {
        int32_t nPlane = 0;
        bool bPlane = false;
        if (v.z < 0) {
            if (Has(ZONE_OUTSIDE | ZONE_TOP) && old.z >= m_vMax.z)
                nPlane = m_vMax.z, bPlane = true;
            else if (Has(ZONE_INSIDE | ZONE_BOTTOM) && old.z >= m_vMin.z)
                nPlane = m_vMin.z, bPlane = true;
        } else {
            if (Has(ZONE_OUTSIDE | ZONE_BOTTOM) && old.z <= m_vMin.z - 2 * r)
                nPlane = m_vMin.z - 2 * r, bPlane = true;
            else if (Has(ZONE_INSIDE | ZONE_TOP) && old.z <= m_vMax.z - 2 * r)
                nPlane = m_vMax.z - 2 * r, bPlane = true;
        }
        if (bPlane) {
            const float t = float(double(nPlane - old.z) / v.z);
            CVector crossing(old.x + TruncateToInt(v.x * double(t)), old.y + TruncateToInt(v.y * double(t)), nPlane);
            const bool bOnFace = crossing.x >= m_vMin.x - r && crossing.x <= m_vMax.x + r &&
                                 crossing.y >= m_vMin.y - r && crossing.y <= m_vMax.y + r;
            if (bOnFace && t <= query.fImpactTime) {
                query.fImpactTime = t;
                CVector velocity = Rebound(v, fFactor, 2);
                // On a raised top only the height is set; x and y of the query's position stay as
                // the caller gave them.
                if (nPlane == m_vMax.z && m_vMax.z >= 1) {
                    // Landing on a roof: the ball rolls off away from the centre line.
                    query.pPosition->z = nPlane;
                    // The push is added after Rebound, so a ball whose x speed was stopped there
                    // still gets moving.
                    velocity.x += old.x < 5000 ? -200 : 200;
                } else {
                    *query.pPosition = crossing;
                }
                *query.pVelocity = velocity;
                return true;
            }
        }
    }

    if (nHitAxis < 0)
        return false;
    *query.pPosition = hitPoint;
    *query.pVelocity = hitVelocity;
    return true;
}

// Tells whether the way from a point along delta comes within the margin of a face. The fraction
// is that of the first contact, and is written only when the way is blocked and the pointer is not
// null.
bool CMatchBoundingZone::IsSegmentBlocked(const CVector& from, const CVector& delta, int32_t nMargin,
                                          float* pfFraction) const
{
    bool bBlocked = false;
    float fBest = 1.0f;
    for (int a = 0; a < 2; ++a) {
        const int32_t d = Axis(delta, a);
        if (d == 0)
            continue;
        const int32_t nFrom = Axis(from, a), nMin = Axis(m_vMin, a), nMax = Axis(m_vMax, a);
        int32_t nPlane;
        bool bInsideFace = false;
        if (d > 0) {
            if (Has(ZONE_OUTSIDE | kMinFace[a]) && nFrom <= nMin) {
                nPlane = nMin - nMargin;
            } else if (Has(ZONE_INSIDE | kMaxFace[a]) && nFrom <= nMax) {
                nPlane = nMax - nMargin;
                bInsideFace = true;
            } else {
                continue;
            }
        } else {
            if (Has(ZONE_OUTSIDE | kMaxFace[a]) && nFrom >= nMax) {
                nPlane = nMax + nMargin;
            } else if (Has(ZONE_INSIDE | kMinFace[a]) && nFrom >= nMin) {
                nPlane = nMin + nMargin;
                bInsideFace = true;
            } else {
                continue;
            }
        }
        // From 900 with a delta of 200 towards an outside face at 1000 and a margin of 50, the
        // plane is 950 and t is 0.25. Starting within the margin and heading for the wall gives a
        // negative t, which blocks too, so the fraction can be below zero.
        const float t = float(double(nPlane - nFrom) / d);
        if (t > 1.0f)
            continue;
        const int b = 1 - a;
        const int32_t nOther = Axis(from, b) + TruncateToInt(Axis(delta, b) * double(t));
        // A wall faced from inside stops only what meets it within the box:
        // one standing just outside beside it, within the margin, walks along
        // it or away from it freely.
        const int32_t nReach = bInsideFace ? 0 : nMargin;
        if (nOther >= Axis(m_vMin, b) - nReach && nOther <= Axis(m_vMax, b) + nReach) {
            if (!bBlocked || t < fBest)
                fBest = t;
            bBlocked = true;
        }
    }
    if (bBlocked && pfFraction)
        *pfFraction = fBest;
    return bBlocked;
}

// Rates a corner for the path search, lower being better: its squared distance to the entrance,
// worked out in Create, or to the target.
uint32_t CMatchBoundingZone::CornerValue(int nCorner, const CVector& target, bool bToEntrance) const
{
    if (!(m_byCornerMask & kCornerBit[nCorner]))
        return kMaskedCorner;
    if (bToEntrance)
        return m_adwCornerToEntrance[nCorner];
    return uint32_t(m_avCorners[nCorner].SquaredDistance2D(target));
}

// Replaces the target by the next waypoint if the straight way is barred, and returns false if it
// can stand. One call gives one leg, so a way round several corners takes repeated calls as the
// walker moves on. Waypoints at corners and at the entrance have z 0.
bool CMatchBoundingZone::FindPathAround(const CMatchPerson*, const CVector& from, CVector& target) const
{
    // A way wholly to one side of the box neither starts nor ends in it nor
    // crosses one of its sides: most ways, as most zones lie off the pitch.
    if (std::max(from.x, target.x) < m_vMin.x || std::min(from.x, target.x) > m_vMax.x ||
        std::max(from.y, target.y) < m_vMin.y || std::min(from.y, target.y) > m_vMax.y)
        return false;
    const bool bFromInside = Contains(from);
    const bool bTargetInside = Contains(target);
    if (bFromInside && bTargetInside)
        return false;

    if (bFromInside) {
        if (!m_bHasEntrance) {
            DebugLog(6, "[CMatchBoundingZone::FindPathAround] Inside entrance-less zone");
            return true;
        }
        // Leaves straight through the open side, keeping the other coordinate, and stops a margin
        // beyond it.
        switch (m_byEntranceSide) {
        case ZONE_MIN_X: target.Set(m_vMin.x - kCornerMargin, from.y, from.z); break;
        case ZONE_MAX_X: target.Set(m_vMax.x + kCornerMargin, from.y, from.z); break;
        case ZONE_MIN_Y: target.Set(from.x, m_vMin.y - kCornerMargin, from.z); break;
        case ZONE_MAX_Y: target.Set(from.x, m_vMax.y + kCornerMargin, from.z); break;
        default: DebugLog(6, "[CMatchBoundingZone::FindPathAround] Undefined entrance"); break;
        }
        return true;
    }

    // The first side of the box that the straight way crosses.
    const double dx = double(target.x) - from.x, dy = double(target.y) - from.y;
    double fBest = 1.0;
    uint32_t dwSide = 0;
    const uint32_t aSides[4] = {ZONE_MIN_Y, ZONE_MAX_Y, ZONE_MIN_X, ZONE_MAX_X};
    for (uint32_t dwTry : aSides) {
        // For a target inside, an open side is no obstacle, so a way in through it leaves no side
        // found and the target stands. For a target beyond the box open sides count as well, which
        // leads the walker round instead of through.
        if (bTargetInside && !(m_dwFlags & dwTry))
            continue;
        const bool bYSide = dwTry == ZONE_MIN_Y || dwTry == ZONE_MAX_Y;
        const double d = bYSide ? dy : dx;
        if (d == 0.0)
            continue;
        const int32_t nLine = dwTry == ZONE_MIN_Y ? m_vMin.y : dwTry == ZONE_MAX_Y ? m_vMax.y
                            : dwTry == ZONE_MIN_X ? m_vMin.x : m_vMax.x;
        const double t = (nLine - (bYSide ? from.y : from.x)) / d;
        if (t <= 0.0 || t >= 1.0 || t >= fBest)
            continue;
        const double fAcross = bYSide ? from.x + dx * t : from.y + dy * t;
        const bool bWithin = bYSide ? fAcross > m_vMin.x && fAcross < m_vMax.x : fAcross > m_vMin.y && fAcross < m_vMax.y;
        if (bWithin) {
            fBest = t;
            dwSide = dwTry;
        }
    }
    if (dwSide == 0)
        return false;

    if (bTargetInside && m_bHasEntrance) {
        // The entrance is the waypoint as soon as it can be reached with 50 units to spare from
        // the walls.
        if (!IsSegmentBlocked(from, m_vEntrance - from, 50, nullptr)) {
            target = m_vEntrance;
            return true;
        }
        // A waypoint level with the entrance, when it can be reached straight.
        CVector waypoint;
        bool bWaypoint = false;
        // Take a box from (0, 0) with its entrance at (500, 0) and a wall on min x. From (-300,
        // -60) the way to the entrance passes x -50 at y -42, within the margin of the wall's end,
        // and is blocked. Going level to (500, -60) first stays clear of it.
        if ((m_byEntranceSide == ZONE_MIN_Y && from.y < m_vEntrance.y) ||
            (m_byEntranceSide == ZONE_MAX_Y && from.y > m_vEntrance.y)) {
            waypoint.Set(m_vEntrance.x, from.y, 0);
            bWaypoint = true;
        } else if ((m_byEntranceSide == ZONE_MIN_X && from.x < m_vEntrance.x) ||
                   (m_byEntranceSide == ZONE_MAX_X && from.x > m_vEntrance.x)) {
            waypoint.Set(from.x, m_vEntrance.y, 0);
            bWaypoint = true;
        }
        if (bWaypoint && !IsSegmentBlocked(from, waypoint - from, 50, nullptr)) {
            target = waypoint;
            return true;
        }
    }

    const bool bToEntrance = bTargetInside && m_bHasEntrance;
    uint32_t adwValue[4];
    for (int i = 0; i < 4; ++i)
        adwValue[i] = CornerValue(i, target, bToEntrance);
    int nFirst, nSecond;
    // Only the two corners at the ends of the crossed side are candidates; the default is max y.
    switch (dwSide) {
    case ZONE_MIN_X: nFirst = 0, nSecond = 2; break;
    case ZONE_MAX_X: nFirst = 1, nSecond = 3; break;
    case ZONE_MIN_Y: nFirst = 0, nSecond = 1; break;
    default: nFirst = 2, nSecond = 3; break;
    }
    // Nearness to the goal decides, not the walker's own distance. On a tie, as when both corners
    // are masked, the second is taken.
    int nCorner = adwValue[nFirst] < adwValue[nSecond] ? nFirst : nSecond;
    // 22500 is 150 squared. Without this step a walker who has arrived would be sent to the same
    // corner again.
    if (m_avCorners[nCorner].SquaredDistance2D(from) < 22500) {
        // Standing at that corner already: on to the next one along the outline.
        const int aNext[4][2] = {{2, 1}, {0, 3}, {3, 0}, {1, 2}};
        // Both candidates share a side with the present corner, never the one diagonally across,
        // since the way there would cut through the box.
        const int nA = aNext[nCorner][0], nB = aNext[nCorner][1];
        nCorner = adwValue[nB] < adwValue[nA] ? nB : nA;
    }
    target = m_avCorners[nCorner];
    return true;
}

// Moves a point that is too close to a face to exactly the margin from it, on the plan only, and
// tells whether a face applied. Both axes can be corrected in one call, as near a corner.
bool CMatchBoundingZone::PushPointOut(CVector& point, int32_t nMargin) const
{
    bool bMovedX = false;
    // In a zone acting both ways, a point within the borders is handled here and never reaches the
    // outside case. With the left face at 1000 and a margin of 50, x 1020 becomes 1050.
    if ((m_dwFlags & ZONE_INSIDE) && point.x >= m_nLeft && point.x <= m_nRight && point.y >= m_nTop &&
        point.y <= m_nBottom) {
        if ((m_dwFlags & ZONE_MIN_X) && point.x - m_nLeft < nMargin)
            point.x = m_nLeft + nMargin, bMovedX = true;
        else if ((m_dwFlags & ZONE_MAX_X) && m_nRight - point.x < nMargin)
            point.x = m_nRight - nMargin, bMovedX = true;
        if ((m_dwFlags & ZONE_MIN_Y) && point.y - m_nTop < nMargin) {
            point.y = m_nTop + nMargin;
            return true;
        }
        if ((m_dwFlags & ZONE_MAX_Y) && m_nBottom - point.y < nMargin) {
            point.y = m_nBottom - nMargin;
            return true;
        }
        return bMovedX;
    }
    // The area is widened by the margin to catch points just outside: with the same face, x 980
    // becomes 950. A point within the box itself passes this test but lies beyond no face, so it
    // stays put.
    if ((m_dwFlags & ZONE_OUTSIDE) && point.x >= m_nLeft - nMargin && point.x <= m_nRight + nMargin &&
        point.y >= m_nTop - nMargin && point.y <= m_nBottom + nMargin) {
        if ((m_dwFlags & ZONE_MIN_X) && point.x < m_nLeft)
            point.x = m_nLeft - nMargin, bMovedX = true;
        else if ((m_dwFlags & ZONE_MAX_X) && point.x > m_nRight)
            point.x = m_nRight + nMargin, bMovedX = true;
        if ((m_dwFlags & ZONE_MIN_Y) && point.y < m_nTop) {
            point.y = m_nTop - nMargin;
            return true;
        }
        if ((m_dwFlags & ZONE_MAX_Y) && point.y > m_nBottom) {
            point.y = m_nBottom + nMargin;
            return true;
        }
        return bMovedX;
    }
    return false;
}
