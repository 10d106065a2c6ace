/*
 * Turns a target, two angles and a distance, or a fixed place and a tracked point, into a position
 * and a direction, and builds the view, projection and combined matrices from them. The steps are
 * separate calls that share the members: target, yaw and distance must be current before
 * UpdateOrbitPosition, which must run before BuildViewMatrix. The combined matrix is formed only
 * in BuildViewMatrix, so a changed projection reaches it when the view is next built. Points are
 * row vectors, so translations sit in row 3.
 */
#include "render3d/CCamera.h"

#include "render3d/C3DEngine.h"
#include "render3d/VertexTransform.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kHalfPi = 1.5707963f;

// Holds v within lo..hi; true when it had to move.
bool ClampInto(float& v, float lo, float hi)
{
    if (v < lo) {
        v = lo;
        return true;
    }
    if (v > hi) {
        v = hi;
        return true;
    }
    return false;
}

float Length(const D3DVECTOR& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

D3DVECTOR Normalised(const D3DVECTOR& v)
{
    // A zero vector comes back unchanged instead of being divided by zero.
    const float l = Length(v);
    return l > 0.0f ? D3DVECTOR{v.x / l, v.y / l, v.z / l} : v;
}

float Dot(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

D3DVECTOR Minus(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return D3DVECTOR{a.x - b.x, a.y - b.y, a.z - b.z};
}

float EngineAspect()
{
    // Height over width, so an 800 x 600 target gives 0.75, which is also the value used while
    // there is no width.
    const int32_t w = C3DEngine::GetTargetWidth();
    return w > 0 ? static_cast<float>(C3DEngine::GetTargetHeight()) / static_cast<float>(w) : 0.75f;
}

}  // namespace

CCamera::CCamera()
    : m_ViewMatrix(IdentityMatrix()), m_ProjectionMatrix(IdentityMatrix()), m_ViewProjectionMatrix(IdentityMatrix())
{
}

void CCamera::SetupOrbit(int32_t nDistance, float fYaw, float fPitch, const float* pTarget, uint8_t ucAxisMask,
                         float fNear, float fFar)
{
    // A null target keeps the present one.
    if (pTarget)
        m_FixedTarget = m_Target = D3DVECTOR{pTarget[0], pTarget[1], pTarget[2]};
    m_fScale = 1.0f;
    // Current and wanted values start equal, so nothing eases right after the setup.
    m_nDistance = m_nWantedDistance = nDistance;
    m_fYaw = m_fPreferredYaw = fYaw;
    m_fPitch = fPitch;
    m_ucAxisMask = ucAxisMask;
    m_fNear = fNear;
    m_fFar = fFar;
    m_fFieldOfView = m_fWantedFieldOfView = kPi / 3.0f;
    // The order matters: the view needs the new position and direction, and it multiplies in the
    // new projection.
    UpdateOrbitPosition();
    BuildProjectionMatrix();
    BuildViewMatrix();
}

void CCamera::SetTrackingTarget(const float* pPosition, const float* pTracked, float fFrameWidth, uint8_t ucAxisMask,
                                float fNear, float fFar)
{
    if (!pPosition || !pTracked)
        return;
    m_ucMode = MODE_TRACK;
    m_Target = m_FixedTarget = D3DVECTOR{pTracked[0], pTracked[1], pTracked[2]};
    // Kept by address and read again by UpdateTargetFromTracked, so the three floats must outlive
    // their use here. The position is copied.
    m_pTracked = pTracked;
    m_Position = D3DVECTOR{pPosition[0], pPosition[1], pPosition[2]};
    m_Direction = Normalised(Minus(m_Target, m_Position));
    m_ucAxisMask = ucAxisMask;
    m_fNear = fNear;
    m_fFar = fFar;
    m_fFrameWidth = fFrameWidth;
    // A frame width equal to the distance gives atan2(100, 100), an angle of 45 degrees.
    m_fFieldOfView = m_fWantedFieldOfView = std::atan2(fFrameWidth, Length(Minus(m_Target, m_Position)));
    BuildProjectionMatrix();
    BuildViewMatrix();
}

void CCamera::UpdateTargetFromTracked()
{
    if (!m_pTracked)
        return;
    // Bits 1, 2 and 4 let x, y and z follow the tracked point. Mask 3 follows it over the ground
    // and holds z at the fixed target.
    m_Target.x = (m_ucAxisMask & 1) ? m_pTracked[0] : m_FixedTarget.x;
    m_Target.y = (m_ucAxisMask & 2) ? m_pTracked[1] : m_FixedTarget.y;
    m_Target.z = (m_ucAxisMask & 4) ? m_pTracked[2] : m_FixedTarget.z;
}

void CCamera::UpdateOrbitPosition()
{
    if (m_fPitch > kMaxPitch)
        m_fPitch = kMaxPitch;
    else if (m_fPitch < -kMaxPitch)
        m_fPitch = -kMaxPitch;
    const float d = static_cast<float>(m_nDistance);
    float vz = std::sin(m_fPitch) * d;
    // The horizontal part is cut to whole units, and fmax keeps a rounding error from reaching the
    // root as a negative number. Distance 200 at pitch 0.5 gives vz of about 95.9 and h = 175.
    // Since h is never negative, the sign of the distance changes only the height.
    const float h = std::trunc(std::sqrt(std::fmax(d * d - vz * vz, 0.0f)));
    float vx = std::sin(m_fYaw) * h;
    float vy = std::cos(m_fYaw) * h;
    m_Position = D3DVECTOR{m_Target.x + vx, m_Target.y + vy, m_Target.z + vz};
    if (m_bLimitBox && m_pLimitBox) {
        // Both axes are held in the box before either is asked about.
        const bool bClampedX = ClampInto(m_Position.x, m_pLimitBox[0], m_pLimitBox[2]);
        const bool bClampedY = ClampInto(m_Position.y, m_pLimitBox[1], m_pLimitBox[3]);
        if (bClampedX || bClampedY) {
            // The offset is taken again from the moved position, so that the direction below still
            // points at the target.
            vx = m_Position.x - m_Target.x;
            vy = m_Position.y - m_Target.y;
            vz = m_Position.z - m_Target.z;
        }
    }
    m_Direction = Normalised(D3DVECTOR{-vx, -vy, -vz});
}

void CCamera::BuildViewMatrix()
{
    const D3DVECTOR& d = m_Direction;
    const float ud = Dot(m_Up, d);
    // Takes away the part of the up vector that lies along the view direction, leaving one at
    // right angles to it.
    D3DVECTOR u{m_Up.x - ud * d.x, m_Up.y - ud * d.y, m_Up.z - ud * d.z};
    if (Length(u) < 1.0e-6f) {
        // Looking along the up vector (a whole-unit orbit offset can vanish
        // even below the steepest pitch): up on the screen is then the
        // heading away from the camera, as it is just before.
        u = D3DVECTOR{-std::sin(m_fYaw), -std::cos(m_fYaw), 0.0f};
    }
    u = Normalised(u);
    const D3DVECTOR r{u.y * d.z - u.z * d.y, u.z * d.x - u.x * d.z, u.x * d.y - u.y * d.x};
    D3DMATRIX& m = m_ViewMatrix;
    m = D3DMATRIX{};
    // The columns hold the screen's x axis, its y axis and the depth axis, so a multiplied point
    // comes out in eye space.
    m.m[0][0] = r.x;
    m.m[0][1] = u.x;
    m.m[0][2] = d.x;
    m.m[1][0] = r.y;
    m.m[1][1] = u.y;
    m.m[1][2] = d.y;
    m.m[2][0] = r.z;
    m.m[2][1] = u.z;
    m.m[2][2] = d.z;
    // These terms bring the camera's own position to the eye-space origin.
    m.m[3][0] = -Dot(r, m_Position);
    m.m[3][1] = -Dot(u, m_Position);
    m.m[3][2] = -Dot(d, m_Position);
    m.m[3][3] = 1.0f;
    m_ViewProjectionMatrix = MultiplyMatrices(m_ViewMatrix, m_ProjectionMatrix);
}

void CCamera::BuildProjectionMatrix()
{
    const float half = m_fFieldOfView / 2.0f;
    // The cotangent of half the angle: 60 degrees gives about 1.732. The angle must not be zero.
    const float c = std::cos(half) / std::sin(half);
    // Near and far must differ. After the division by w, which is the eye-space z, depth is 0 at
    // the near plane and 1 at the far plane.
    const float q = 1.0f / (1.0f - m_fNear / m_fFar);
    D3DMATRIX& m = m_ProjectionMatrix;
    m = D3DMATRIX{};
    m.m[0][0] = c;
    m.m[1][1] = c;
    m.m[2][2] = q;
    m.m[2][3] = 1.0f;
    m.m[3][2] = -q * m_fNear;
    // The near-plane window that the projection and the viewport's clip
    // volume show: x over -1..1 and y over -aspect..aspect at c.
    m_fNearWidth = 2.0f * m_fNear / c;
    m_fNearHeight = 2.0f * m_fNear * EngineAspect() / c;
}

void CCamera::UpdateYaw(float fElapsed)
{
    // The heading is eased only while z is up; any other up vector leaves the yaw as it is.
    if (m_Up.z != 1.0f)
        return;
    const float p = m_fPreferredYaw;
    float wanted = p;
    if (m_bLimitBox && m_pLimitBox) {
        const D3DVECTOR& t = m_Target;
        // With the target outside the box, a heading that would put the camera still further out
        // on that side is turned to the nearest one along the edge. Below min x, a preferred yaw
        // of -2 becomes pi and -1 becomes 0. The y sides are looked at only when x is within the
        // box.
        if (t.x < m_pLimitBox[0])
            wanted = p < 0 ? (p <= -kHalfPi ? kPi : 0.0f) : p;
        else if (t.x > m_pLimitBox[2])
            wanted = p > 0 ? (p >= kHalfPi ? kPi : 0.0f) : p;
        else if ((t.y < m_pLimitBox[1] && std::fabs(p) > kHalfPi) || (t.y > m_pLimitBox[3] && std::fabs(p) < kHalfPi))
            wanted = p > 0 ? kHalfPi : -kHalfPi;
    }
    // Brings the difference to the short way round: from yaw -3 to 3 the gap of 6 becomes about
    // -0.28, so the turn crosses pi.
    float diff = wanted - m_fYaw;
    if (diff > kPi)
        diff -= kTwoPi;
    else if (diff < -kPi)
        diff += kTwoPi;
    const float step = fElapsed * m_fTurnRate;
    if (std::fabs(diff) >= step)
        m_fYaw = diff < 0 ? m_fYaw - step : m_fYaw + step;
    else
        m_fYaw = wanted;
}

void CCamera::UpdateDirectionAndZoom(float fElapsed)
{
    const D3DVECTOR toTarget = Minus(m_Target, m_Position);
    const D3DVECTOR w = Normalised(toTarget);
    const D3DVECTOR diff = Minus(w, m_Direction);
    // The step is the difference times s, so it shrinks with the square of the gap. At 0.02
    // elapsed and a gap of 0.5, s is 0.1 and the direction moves by 0.05. Above 0.1 elapsed it
    // snaps to the target.
    const float s = 10.0f * fElapsed * Length(diff);
    if (Length(diff) < s)
        m_Direction = w;
    else
        m_Direction = D3DVECTOR{m_Direction.x + diff.x * s, m_Direction.y + diff.y * s, m_Direction.z + diff.z * s};
    m_fWantedFieldOfView = std::atan2(m_fFrameWidth, Length(toTarget));
    if (m_fWantedFieldOfView != m_fFieldOfView) {
        // The zoom changes by at most half a radian per unit of elapsed time, and the projection
        // is rebuilt only when the angle differs.
        const float step = 0.5f * fElapsed;
        if (std::fabs(m_fWantedFieldOfView - m_fFieldOfView) < step)
            m_fFieldOfView = m_fWantedFieldOfView;
        else
            m_fFieldOfView += m_fWantedFieldOfView > m_fFieldOfView ? step : -step;
        BuildProjectionMatrix();
    }
}

void CCamera::SetFieldOfView(float fFrameWidth)
{
    m_fFrameWidth = fFrameWidth;
    if (m_ucMode != MODE_TRACK) {
        // Outside tracking the angle stays and the distance is chosen to fit the width;
        // EaseDistance then moves there. Tracking changes the angle instead, in
        // UpdateDirectionAndZoom.
        const float t = std::tan(m_fFieldOfView);
        const float d = t != 0.0f ? fFrameWidth / t : 0.0f;
        // The range test keeps the cast within int32_t; a larger result leaves the wanted distance
        // alone.
        m_nWantedDistance = std::fabs(d) < 2.0e9f ? static_cast<int32_t>(d) : m_nWantedDistance;
    }
}

void CCamera::EaseDistance(float fElapsed)
{
    const float fStep = static_cast<float>(m_nDistanceSpeed) * fElapsed;
    // Whole units only: speed 1500 over 0.125 gives 187. A product outside the range counts as no
    // step.
    const int32_t nStep = static_cast<uint16_t>(fStep > 0.0f && fStep < 65536.0f ? static_cast<int32_t>(fStep) : 0);
    // Taken in 64 bits, so that distant values cannot overflow the subtraction.
    const int64_t gap = static_cast<int64_t>(m_nWantedDistance) - m_nDistance;
    if (std::llabs(gap) < nStep)
        m_nDistance = m_nWantedDistance;
    else
        m_nDistance += gap < 0 ? -nStep : nStep;
}

void CCamera::GetPickRay(float fX, float fY, D3DVECTOR* pOrigin, D3DVECTOR* pDirection) const
{
    const D3DMATRIX& v = m_ViewMatrix;
    // Stays the identity when the view matrix is not affine or has no inverse.
    D3DMATRIX inverse = IdentityMatrix();
    const bool bAffine = std::fabs(v.m[3][3] - 1.0f) <= 0.001f && std::fabs(v.m[0][3]) <= 0.001f &&
                         std::fabs(v.m[1][3]) <= 0.001f && std::fabs(v.m[2][3]) <= 0.001f;
    if (bAffine) {
        const float a = v.m[0][0], b = v.m[0][1], c = v.m[0][2];
        const float d = v.m[1][0], e = v.m[1][1], f = v.m[1][2];
        const float g = v.m[2][0], h = v.m[2][1], i = v.m[2][2];
        const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
        if (det != 0.0f) {
            const float k = 1.0f / det;
            inverse.m[0][0] = (e * i - f * h) * k;
            inverse.m[0][1] = (c * h - b * i) * k;
            inverse.m[0][2] = (b * f - c * e) * k;
            inverse.m[1][0] = (f * g - d * i) * k;
            inverse.m[1][1] = (a * i - c * g) * k;
            inverse.m[1][2] = (c * d - a * f) * k;
            inverse.m[2][0] = (d * h - e * g) * k;
            inverse.m[2][1] = (b * g - a * h) * k;
            inverse.m[2][2] = (a * e - b * d) * k;
            // The inverse translation is the negated view translation turned by the inverse 3 x 3
            // part.
            for (int col = 0; col < 3; ++col)
                inverse.m[3][col] = -(v.m[3][0] * inverse.m[0][col] + v.m[3][1] * inverse.m[1][col] +
                                      v.m[3][2] * inverse.m[2][col]);
        }
    }
    // fX and fY run from -1 to 1 across the near window, so (0, 0) is its centre and fX = 1 its
    // edge. The window size comes from the last BuildProjectionMatrix.
    const float p[4] = {m_fNearWidth * fX * 0.5f, m_fNearHeight * fY * 0.5f, m_fNear, 1.0f};
    float world[4];
    for (int col = 0; col < 4; ++col)
        world[col] = p[0] * inverse.m[0][col] + p[1] * inverse.m[1][col] + p[2] * inverse.m[2][col] +
                     p[3] * inverse.m[3][col];
    const float w = std::fabs(world[3]) > 0.0f ? std::fabs(world[3]) : 1.0f;
    const D3DVECTOR point{world[0] / w, world[1] / w, world[2] / w};
    if (pOrigin)
        *pOrigin = m_Position;
    if (pDirection)
        *pDirection = Normalised(Minus(point, m_Position));
}
