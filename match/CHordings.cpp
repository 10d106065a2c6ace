/*
 * Turns a centre and half sizes into one flat board and tests paths and the ball against it. Build
 * fixes two opposite corners, an orientation and a normal, and both collision tests work from
 * those corners, so a board without meshes still blocks. The facing flag ties the rest together:
 * it picks the lean, the triangle winding, the direction of the texture and the one side that
 * stops movement. Quad vertices belong to the board, and SetTextureRect rewrites their texture
 * coordinates in place.
 */
#include "match/CHordings.h"

#include "common/DebugLog.h"
#include "platform/Random.h"
#include "render3d/CMeshManager.h"

namespace {

// Drawn, through the view of the scene.
constexpr uint8_t kBoardDrawState = MESH_VISIBLE | MESH_SCENE_VIEW;
// Each quad turns its front, the side the renderer draws, to the side its
// normal points to.
constexpr uint16_t kFacingIndices[6] = {2, 1, 0, 0, 3, 2};
constexpr uint16_t kClearIndices[6] = {0, 1, 2, 2, 3, 0};

// The coordinate of the axis a board of the orientation runs along.
int32_t AlongAxis(const CVector& v, uint32_t dwOrientation)
{
    // A flat board is cut into quads along x, and its y extent becomes their depth.
    return dwOrientation == CHordings::ALONG_Y ? v.y : v.x;
}

}  // namespace

CHordings::CHordings(int32_t cx, int32_t cy, int32_t cz, int32_t hx, int32_t hy, int32_t hz, uint32_t nQuads,
                     int32_t nOffset, float fFactor, uint16_t wTexture, uint8_t byFacing, bool bWithMeshes)
    : m_fFactor(fFactor), m_byFacing(byFacing)
{
    // Build reads m_byFacing, so the initialiser list has to set it first.
    Build(cx, cy, cz, hx, hy, hz, nQuads, nOffset, wTexture, bWithMeshes);
    m_abyFlags[0] = m_abyFlags[1] = 0;
    m_byFullHeight = 0;
}

CHordings::~CHordings()
{
    // Frees the arrays Build allocated for each quad; the vertex pointer needs its real type back
    // before delete[].
    for (ITEMMESHINFORMATION& quad : m_aQuads) {
        delete[] static_cast<D3DVERTEX*>(quad.pVertices);
        delete[] quad.pIndices;
    }
}

void CHordings::Build(int32_t cx, int32_t cy, int32_t cz, int32_t hx, int32_t hy, int32_t hz, uint32_t nQuads,
                      int32_t nOffset, uint16_t wTexture, bool bWithMeshes)
{
    const CVector centre(cx, cy, cz), half(hx, hy, hz);
    m_vTop = centre + half;
    m_vBottom = centre - half;
    // The base sits at cz, not cz - hz, so hz acts as the full height: cz 0 and hz 105 span 0 to
    // 105.
    m_vBottom.z = cz;
    const bool bFacing = m_byFacing != 0;
    // The shared coordinate must be compared before the lean is added, because an offset moves the
    // top corner and would make an upright board look flat.
    if (m_vTop.x == m_vBottom.x) {
        m_dwOrientation = ALONG_Y;
        m_vTop.x += bFacing ? nOffset : -nOffset;
        m_Normal = {bFacing ? -1.0f : 1.0f, 0, 0};
    } else if (m_vTop.y == m_vBottom.y) {
        m_dwOrientation = ALONG_X;
        m_vTop.y += bFacing ? -nOffset : nOffset;
        m_Normal = {0, bFacing ? 1.0f : -1.0f, 0};
    } else {
        m_dwOrientation = FLAT;
        m_vTop.z += bFacing ? -nOffset : nOffset;
        m_Normal = {0, 0, bFacing ? 1.0f : -1.0f};
    }
    // The count is kept in one byte. A refused board keeps zero quads, but its corners are already
    // set, so it can still stop the ball.
    if (nQuads == 0 || nQuads > 255) {
        DebugLog(6, "[CHordings::Build] A board of %u quads cannot be built", nQuads);
        return;
    }
    m_byQuads = uint8_t(nQuads);
    if (!bWithMeshes)
        return;
    const float fFrom = float(AlongAxis(m_vBottom, m_dwOrientation));
    // A board centred at x 2125 with half size 2775 and 6 quads runs from -650 to 4900, so each
    // quad is 925 long.
    const float fStep = float(AlongAxis(m_vTop, m_dwOrientation) - AlongAxis(m_vBottom, m_dwOrientation)) / float(nQuads);
    // A point of the top or bottom edge at a distance along the board.
    auto edge = [&](const CVector& corner, float fAlong) {
        D3DVERTEX v{float(corner.x), float(corner.y), float(corner.z), m_Normal.x, m_Normal.y, m_Normal.z, 0, 0};
        (m_dwOrientation == ALONG_Y ? v.y : v.x) = fFrom + fAlong;
        return v;
    };
    m_aQuads.resize(nQuads);
    for (uint32_t i = 0; i < nQuads; ++i) {
        ITEMMESHINFORMATION& quad = m_aQuads[i];
        quad.primitiveType = D3DPT_TRIANGLELIST;
        quad.vertexFormat = D3DFVF_VERTEX;
        auto* pVertices = new D3DVERTEX[4];
        // Corners go round the quad: top start, top end, bottom end, bottom start. The index
        // tables and SetTextureRect depend on this order.
        pVertices[0] = edge(m_vTop, float(i) * fStep);
        pVertices[1] = edge(m_vTop, float(i + 1) * fStep);
        pVertices[2] = edge(m_vBottom, float(i + 1) * fStep);
        pVertices[3] = edge(m_vBottom, float(i) * fStep);
        quad.pVertices = pVertices;
        quad.vertexCount = 4;
        quad.pIndices = new uint16_t[6];
        const uint16_t* pOrder = bFacing ? kFacingIndices : kClearIndices;
        for (int k = 0; k < 6; ++k)
            quad.pIndices[k] = pOrder[k];
        quad.indexCount = 6;
        quad.textureIndex = wTexture;
        quad.flags = kBoardDrawState;
        quad.materialIndex = NO_MATERIAL;
        // A cell of the 2 x 8 advert picture until the adverts are put on,
        // drawn from the painting sequence: boards never move the match's draws.
        const float left = float(plat::paintRand() % 2) * 0.5f, top = float(plat::paintRand() % 8) * 0.125f;
        const float cell[4] = {left, left + 0.5f, top, top + 0.125f};
        const float uv[4][2] = {{cell[0], cell[2]}, {cell[1], cell[2]}, {cell[1], cell[3]}, {cell[0], cell[3]}};
        for (int k = 0; k < 4; ++k) {
            pVertices[k].tu = uv[k][0];
            pVertices[k].tv = uv[k][1];
        }
    }
}

D3DVERTEX* CHordings::Vertices(uint32_t nQuad) const
{
    // Null also covers a board without meshes, which makes SetTextureRect do nothing there.
    return nQuad < m_aQuads.size() ? static_cast<D3DVERTEX*>(m_aQuads[nQuad].pVertices) : nullptr;
}

const ITEMMESHINFORMATION* CHordings::GetQuad(uint32_t nQuad) const
{
    return nQuad < m_aQuads.size() ? &m_aQuads[nQuad] : nullptr;
}

void CHordings::AddToFrame(CMeshManager* pMeshManager)
{
    if (!pMeshManager)
        return;
    for (ITEMMESHINFORMATION& quad : m_aQuads)
        pMeshManager->Add(&quad, MESH_ENTRY_RECORD);
}

void CHordings::SetTextureRect(uint32_t nQuad, const float* pRect)
{
    D3DVERTEX* v = Vertices(nQuad);
    if (!v || !pRect)
        return;
    const float left = pRect[0], right = pRect[1], top = pRect[2], bottom = pRect[3];
    // The two facings are seen from opposite sides, so u runs the other way along the board: a
    // cell from 0 to 0.5 starts at 0.5 when the flag is clear.
    const float fStart = m_byFacing ? left : right, fEnd = m_byFacing ? right : left;
    v[0].tu = fStart, v[0].tv = top;
    v[1].tu = fEnd, v[1].tv = top;
    v[2].tu = fEnd, v[2].tv = bottom;
    v[3].tu = fStart, v[3].tv = bottom;
}

// Solves for the moment the move reaches a plane set nMargin in front of the bottom edge. Height
// and lean play no part.
bool CHordings::IsSegmentBlocked(const CVector& from, const CVector& delta, int32_t nMargin, float* pfFraction) const
{
    float t = 0.0f;
    CVector crossing = from;
    if (m_dwOrientation == ALONG_Y) {
        // Only a move towards the front goes on, which also keeps the division below from meeting
        // zero.
        if (m_byFacing ? delta.x < 1 : delta.x >= 0)
            return false;
        const int32_t nPlane = m_byFacing ? m_vBottom.x - nMargin : m_vBottom.x + nMargin;
        // With the plane at 10550, a move from x 10500 by 200 gives t = 0.25. A start already
        // beyond the plane gives a negative t and is not blocked.
        t = float(nPlane - from.x) / float(delta.x);
        crossing.y = from.y + TruncateToInt(double(delta.y) * t);
        crossing.x = nPlane;
    } else if (m_dwOrientation == ALONG_X) {
        if (m_byFacing ? delta.y >= 0 : delta.y < 1)
            return false;
        const int32_t nPlane = m_byFacing ? m_vBottom.y + nMargin : m_vBottom.y - nMargin;
        t = float(nPlane - from.y) / float(delta.y);
        crossing.x = from.x + TruncateToInt(double(delta.x) * t);
        crossing.y = nPlane;
    } else {
        return false;  // a flat board is walked over
    }
    if (t < 0.0f || t > 1.0f)
        return false;
    // The margin also lengthens the board at both ends, so a path cannot clip its corner.
    if (crossing.x < m_vBottom.x - nMargin || crossing.x > m_vTop.x + nMargin || crossing.y < m_vBottom.y - nMargin ||
        crossing.y > m_vTop.y + nMargin)
        return false;
    // Written only on a hit; otherwise the caller's value stays as it was.
    if (pfFraction)
        *pfFraction = t;
    return true;
}

bool CHordings::TestBallCollision(BALLCOLLISIONQUERY& query) const
{
    if (!query.pStart || !query.pPosition || !query.pVelocity)
        return false;
    const CVector& old = *query.pStart;
    CVector& v = *query.pVelocity;
    const int32_t r = query.nRadius;
    int nAxis = 0;
    int32_t nPlane = 0;
    if (m_dwOrientation == ALONG_Y) {
        // Velocity must point into the front, so a ball that has just bounced off is not caught
        // again.
        if (m_byFacing ? v.x <= 0 : v.x >= 0)
            return false;
        nAxis = 0;
        nPlane = m_byFacing ? m_vBottom.x - r : m_vBottom.x + r;
    } else if (m_dwOrientation == ALONG_X) {
        if (m_byFacing ? v.y >= 0 : v.y <= 0)
            return false;
        nAxis = 1;
        nPlane = m_byFacing ? m_vBottom.y + r : m_vBottom.y - r;
    } else {
        if (m_byFacing ? v.z <= 0 : v.z >= 0)
            return false;
        nAxis = 2;
        // The ball's position is its underside, so a rising ball touches with its top, 2 * r
        // higher.
        nPlane = m_byFacing ? m_vBottom.z - 2 * r : m_vBottom.z;
    }
    const int32_t aOld[3] = {old.x, old.y, old.z}, aV[3] = {v.x, v.y, v.z};
    const float t = float(nPlane - aOld[nAxis]) / float(aV[nAxis]);
    if (t < 0.0f || t > query.fImpactTime)
        return false;
    int32_t aCross[3];
    // The hit axis takes the plane's exact value, so truncation cannot leave the ball past it.
    for (int k = 0; k < 3; ++k)
        aCross[k] = k == nAxis ? nPlane : aOld[k] + TruncateToInt(double(aV[k]) * t);
    if (aCross[0] < m_vBottom.x - r || aCross[0] > m_vTop.x + r || aCross[1] < m_vBottom.y - r ||
        aCross[1] > m_vTop.y + r)
        return false;
    // Without the full-height flag, a ball whose underside is above the top edge flies over: 106
    // clears a board 105 high.
    if (!m_byFullHeight && (aCross[2] < m_vBottom.z - 2 * r || aCross[2] > m_vTop.z))
        return false;
    // The whole velocity is damped, then the part into the board reversed: at a combined factor of
    // 0.2, (1000, 300) becomes (-200, 60) off a board along y.
    v.ScaleBy(query.fFactor * m_fFactor, v);
    (nAxis == 0 ? v.x : nAxis == 1 ? v.y : v.z) *= -1;
    CVector travel;
    // Uses the velocity after the bounce, so the damping and reversal must come first. A hit at t
    // = 0.02 leaves 0.05 s, about 10 cm at -200 cm/s.
    v.Scale(0.07f - t, travel);
    *query.pPosition = CVector(aCross[0], aCross[1], aCross[2]) + travel;
    return true;
}
