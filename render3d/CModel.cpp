/*
 * Places one instance of an object, steps its animation and hands out its mesh records ready to
 * draw. SetAnimation predicts where the animation ends and resets every track; Update turns
 * milliseconds into whole frames, moves the root and, at the end, stands the model at the
 * predicted place. Bones other than the root wait until GetBoneMatrix or Reskin asks for them, and
 * GetMesh re-skins when FLAG_RESKIN is set. A skinned object has entries in m_Bones and one record
 * pointing into m_Skinned; an unskinned one has no bones and a store per record, so much of the
 * code branches on m_Bones being empty.
 */
#include "render3d/CModel.h"

#include "render3d/C3DEngine.h"
#include "render3d/CAnimationManager.h"
#include "render3d/CMeshManager.h"
#include "render3d/CObjectData.h"
#include "render3d/CXBoneFrame.h"
#include "render3d/CXFrame.h"
#include "render3d/RendererModules.h"
#include "render3d/VertexTransform.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
// Larger than any frame a playing animation can reach, so the "next key" comparisons in
// AdvanceFrames fail once a track has shown its last key.
constexpr uint16_t kNoNextFrame = 65535;

// Brings an angle into -pi to pi by whole turns: 4.0 becomes about -2.283. An angle already in
// range is returned unchanged.
float WrapAngle(float a)
{
    while (a > kPi)
        a -= 2 * kPi;
    while (a < -kPi)
        a += 2 * kPi;
    return a;
}

// Walks the chain of levels from the base frame. Level 0 is the base itself; a chain shorter than
// ucLevel, or a null base, gives null.
const CXMeshFrame* LevelFrame(const CXMeshFrame* pBase, uint8_t ucLevel)
{
    const CXMeshFrame* pFrame = pBase;
    for (uint8_t i = 0; i < ucLevel && pFrame; ++i)
        pFrame = pFrame->GetNextLevel();
    return pFrame;
}

}  // namespace

// ucFlags holds creation flags, a separate set from the model flags kept in m_ucFlags. A bone
// table at level 0 makes the object skinned; otherwise its records are copied.
CModel::CModel(CObjectData& objects, uint16_t wObject, uint8_t ucFlags)
    : m_World(IdentityMatrix()), m_Objects(objects), m_Animations(objects.GetAnimationManager()), m_wObject(wObject),
      m_HandledObject(IdentityMatrix())
{
    // FLAG_RESKIN makes the first GetMesh skin the vertices. The scale flags have no effect yet,
    // as m_fScale is 1.
    m_ucFlags = FLAG_SCALE_X | FLAG_SCALE_Z | FLAG_RESKIN | FLAG_LIT;
    const std::vector<CXBoneFrame*>* pBones = objects.GetBoneTable(wObject, 0);
    if (pBones && !pBones->empty()) {
        const ITEMMESHINFORMATION* pRecord = objects.GetMeshRecord(wObject, 0);
        if (!pRecord)
            return;
        // The record has to be in place before UseLevel, which writes its vertex and index
        // pointers into m_Records[0].
        m_Records.push_back(*pRecord);
        m_Bones.resize(pBones->size());
        for (size_t s = 0; s < pBones->size(); ++s)
            if ((*pBones)[s])
                m_Bones[s].wNameId = (*pBones)[s]->m_wNameId;
        UseLevel(0);
    } else {
        CopyRecords(wObject);
    }
    if (m_Records.empty())
        return;
    // An inside-out box, so that the first frame's bounds replace both corners whatever their
    // values.
    m_BoundsMin[0] = m_BoundsMin[1] = m_BoundsMin[2] = 1e30f;
    m_BoundsMax[0] = m_BoundsMax[1] = m_BoundsMax[2] = -1e30f;
    GrowBounds(wObject);
    if (ucFlags & CREATE_TRIANGLE_PLANES)
        FillTrianglePlanes();
}

// The flag is a single bit and does not tell which layer holds the model, so all of them are asked
// to drop it. Otherwise a layer would keep a pointer to a destroyed model. The engine may already
// be gone, hence the test.
CModel::~CModel()
{
    if ((m_ucFlags & FLAG_IN_MESH_MANAGER) && g_p3DEngine)
        for (uint8_t i = 0; i < g_p3DEngine->GetMeshManagerCount(); ++i)
            g_p3DEngine->GetMeshManager(i)->Remove(this);
}

// Gives the model its own vertices and indices, so that ComputeFlatNormals can write to them
// without changing other instances. Stores and records are pushed in pairs: record r uses store r,
// and Merge counts on that.
void CModel::CopyRecords(uint16_t wObject)
{
    const uint8_t ucCount = m_Objects.GetMeshRecordCount(wObject);
    for (uint8_t r = 0; r < ucCount; ++r) {
        const ITEMMESHINFORMATION* pSource = m_Objects.GetMeshRecord(wObject, r);
        // Records without vertices are skipped. The limit of 255 keeps the count within the
        // uint8_t of GetMeshCount.
        if (!pSource || !pSource->pVertices || m_Records.size() == 255)
            continue;
        RecordStore store;
        const auto* pVertices = static_cast<const D3DVERTEX*>(pSource->pVertices);
        store.vertices.assign(pVertices, pVertices + pSource->vertexCount);
        store.indices.assign(pSource->pIndices, pSource->pIndices + pSource->indexCount);
        m_Stores.push_back(std::move(store));
        m_Records.push_back(*pSource);
    }
    // The stores are in place now, so the records may point into them.
    for (size_t r = 0; r < m_Records.size(); ++r) {
        m_Records[r].pVertices = m_Stores[r].vertices.data();
        m_Records[r].pIndices = m_Stores[r].indices.data();
    }
}

// The box can only widen here, which lets Merge call it again for a second object. An object
// without a mesh frame leaves it as it is.
void CModel::GrowBounds(uint16_t wObject)
{
    const CXMeshFrame* pFrame = m_Objects.GetMeshFrame(wObject);
    if (!pFrame)
        return;
    const XBounds& b = pFrame->GetBounds();
    for (int i = 0; i < 3; ++i) {
        m_BoundsMin[i] = std::min(m_BoundsMin[i], b.min[i]);
        m_BoundsMax[i] = std::max(m_BoundsMax[i], b.max[i]);
    }
}

// Appends four floats per triangle, in record order: the unit normal and the distance d for which
// n.p + d = 0 on the plane. The corners (0,0,5), (1,0,5), (0,1,5) give the normal (0,0,1) and d =
// -5.
void CModel::FillTrianglePlanes()
{
    m_TrianglePlanes.clear();
    for (const ITEMMESHINFORMATION& record : m_Records) {
        const auto* pV = static_cast<const D3DVERTEX*>(record.pVertices);
        // Indices left over after the last full triangle are ignored: 7 indices give 2 triangles.
        for (uint32_t i = 0; i + 2 < record.indexCount; i += 3) {
            const D3DVERTEX& a = pV[record.pIndices[i]];
            const D3DVERTEX& b = pV[record.pIndices[i + 1]];
            const D3DVERTEX& c = pV[record.pIndices[i + 2]];
            const float u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
            float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
            const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            // A triangle without area keeps a zero normal instead of dividing by zero. It still
            // gets its entry, so plane and triangle numbers stay in step.
            if (length > 0)
                for (float& k : n)
                    k /= length;
            m_TrianglePlanes.insert(m_TrianglePlanes.end(),
                                    {n[0], n[1], n[2], -(n[0] * a.x + n[1] * a.y + n[2] * a.z)});
        }
    }
}

// Loads the vertices and indices of one level. If the level has no frame or no bone table nothing
// changes, and the level in use goes on being drawn. m_Records must already hold its entry.
void CModel::UseLevel(uint8_t ucLevel)
{
    const CXMeshFrame* pFrame = LevelFrame(m_Objects.GetMeshFrame(m_wObject), ucLevel);
    if (!pFrame || !m_Objects.GetBoneTable(m_wObject, ucLevel))
        return;
    m_ucLevel = ucLevel;
    m_RestVertices.assign(pFrame->GetVertices(), pFrame->GetVertices() + pFrame->GetVertexCount());
    // Starting from the rest pose gives a value to vertices that no bone lists, as Reskin does not
    // touch those.
    m_Skinned = m_RestVertices;
    m_LevelIndices = pFrame->GetIndices();
    ITEMMESHINFORMATION& record = m_Records[0];
    // The vectors may have moved their storage, so the record has to be pointed at them again. Its
    // other fields, such as texture and material, survive the change of level.
    record.pVertices = m_Skinned.data();
    record.vertexCount = static_cast<uint32_t>(m_Skinned.size());
    record.pIndices = m_LevelIndices.data();
    record.indexCount = static_cast<uint32_t>(m_LevelIndices.size());
    m_ucFlags |= FLAG_RESKIN;
}

void CModel::SetLevelOfDetail(uint16_t wValue)
{
    if (m_Bones.empty())
        return;
    const uint16_t wLevel = m_Objects.SelectLevel(m_wObject, wValue);
    // Without the bound a level of 256 would turn into 0 in the cast.
    if (wLevel != m_ucLevel && wLevel < 256)
        UseLevel(static_cast<uint8_t>(wLevel));
}

// Start and end become the same place, so the next animation's prediction, which adds to the end
// position, sets out from here.
void CModel::SetPositionAndHeading(float x, float y, float fHeading)
{
    m_fX = m_fEndX = x;
    m_fY = m_fEndY = y;
    m_fHeading = m_fStartHeading = fHeading;
    m_fCos = m_fStartCos = std::cos(fHeading);
    m_fSin = m_fStartSin = std::sin(fHeading);
    RebuildWorldMatrix();
}

void CModel::SetPlacement(const Placement& placement)
{
    m_fX = placement.x;
    m_fY = placement.y;
    m_fEndX = placement.fEndX;
    m_fEndY = placement.fEndY;
    m_fHeading = placement.fHeading;
    // A Placement carries angles only, so the cached cosines and sines must be worked out again
    // before the matrix is built from them.
    m_fCos = std::cos(m_fHeading);
    m_fSin = std::sin(m_fHeading);
    m_fStartHeading = placement.fStartHeading;
    m_fStartCos = std::cos(m_fStartHeading);
    m_fStartSin = std::sin(m_fStartHeading);
    RebuildWorldMatrix();
}

// Points are row vectors: row 0 is where file x goes, row 1 file y and row 2 file z. With heading
// 0 the point (1, 2, 3) lands at (1, -3, 2) plus the translation. The start heading is used, not
// m_fHeading, because during an animation the root bone's keys supply the turn from there.
void CModel::RebuildWorldMatrix()
{
    const float c = m_fStartCos, s = m_fStartSin;
    D3DMATRIX& m = m_World;
    m = IdentityMatrix();
    m.m[0][0] = c;
    m.m[0][1] = -s;
    m.m[0][2] = 0;
    m.m[1][0] = 0;
    m.m[1][1] = 0;
    m.m[1][2] = 1;
    m.m[2][0] = -s;
    m.m[2][1] = -c;
    m.m[2][2] = 0;
    RebuildWorldTranslation();
}

// Turns the root motion by the start heading and adds it to the start position. Only the motion
// along the ground is scaled: heading 0, motion (1, 0.5, 2) and scale 2 on both axes move the
// model by (2, -4, 0.5).
void CModel::RebuildWorldTranslation()
{
    const float c = m_fStartCos, s = m_fStartSin;
    const float rx = m_RootMotion[0] * ((m_ucFlags & FLAG_SCALE_X) ? m_fScale : 1.0f);
    const float ry = m_RootMotion[1];
    const float rz = m_RootMotion[2] * ((m_ucFlags & FLAG_SCALE_Z) ? m_fScale : 1.0f);
    D3DMATRIX& m = m_World;
    m.m[3][0] = m_fX + rx * c - rz * s;
    m.m[3][1] = m_fY - rx * s - rz * c;
    m.m[3][2] = m_fZ + ry;
    // True only if rows 0 to 2 already fit the start heading, which is why Update calls this
    // directly only when the matrix was current before.
    m_bWorldCurrent = true;
}

uint32_t CModel::AddToMeshManager(uint8_t ucLayer)
{
    if (!g_p3DEngine || ucLayer >= g_p3DEngine->GetMeshManagerCount())
        return ucLayer;
    CMeshManager* pLayer = g_p3DEngine->GetMeshManager(ucLayer);
    if (!pLayer)
        return ucLayer;
    const uint32_t dwResult = pLayer->Add(this, MESH_ENTRY_MODEL);
    // Any result but a refusal counts as being listed, so that the destructor knows it has to take
    // the model out.
    if (dwResult != MESH_ADD_REFUSED)
        m_ucFlags |= FLAG_IN_MESH_MANAGER;
    return dwResult;
}

void CModel::RemoveFromMeshManager(uint8_t ucLayer)
{
    if (g_p3DEngine && ucLayer < g_p3DEngine->GetMeshManagerCount())
        g_p3DEngine->GetMeshManager(ucLayer)->Remove(this);
    m_ucFlags = static_cast<uint8_t>(m_ucFlags & ~FLAG_IN_MESH_MANAGER);
}

const ANIMATION* CModel::CurrentAnimation() const
{
    // The manager keeps every animation it imported until it goes.
    return m_pAnimation;
}

// The whole-number frame time is what Update divides by, so it is held at 1 or more: 0.5 becomes 1
// and 42.7 becomes 42, while m_fFrameTime keeps the value given.
void CModel::SetFrameTime(float fMs)
{
    m_fFrameTime = fMs;
    m_wFrameTime = static_cast<uint16_t>(fMs < 1 ? 1 : fMs);
}

// The request is both input and output: its position and heading come back as the predicted end.
// An unskinned model, a null request or an unknown animation returns false with nothing changed.
bool CModel::SetAnimation(ANIMATIONREQUEST* pRequest)
{
    if (m_Bones.empty() || !pRequest)
        return false;
    const ANIMATION* pAnimation = m_Animations.GetAnimation(pRequest->animation);
    if (!pAnimation)
        return false;
    m_wEndFrame = pAnimation->lastFrame;
    m_wFirstFrame = pAnimation->firstFrame;
    m_pAnimation = pAnimation;
    m_wCurrentFrame = 0;
    // Any sampling still owed belonged to the previous animation. All bones get their first key
    // below, so nothing is behind.
    m_bBonesBehind = false;
    // Must come before m_fEndX, m_fEndY and m_fHeading are overwritten, as the prediction starts
    // from their old values.
    PredictAnimationEnd(pRequest);
    m_fEndX = pRequest->x;
    m_fEndY = pRequest->y;
    m_fHeading = pRequest->heading;
    m_fCos = std::cos(m_fHeading);
    m_fSin = std::sin(m_fHeading);
    // The request's scale bits are copied straight across, which works because ANIMREQ_SCALE_X and
    // ANIMREQ_SCALE_Z have the same values, 2 and 4, as the model's flags. Change them together.
    m_ucFlags = static_cast<uint8_t>((m_ucFlags & ~(FLAG_SCALE_X | FLAG_SCALE_Z)) |
                                     (pRequest->flags & (FLAG_SCALE_X | FLAG_SCALE_Z)));
    if (pRequest->flags & ANIMREQ_USE_START_HEADING) {
        m_fStartHeading = pRequest->startHeading;
        m_fStartCos = std::cos(m_fStartHeading);
        m_fStartSin = std::sin(m_fStartHeading);
    }
    if (pRequest->flags & (ANIMREQ_SCALE_X | ANIMREQ_SCALE_Z))
        m_fScale = pRequest->scale;
    for (size_t s = 0; s < m_Bones.size(); ++s) {
        BoneState& bone = m_Bones[s];
        // A slot beyond the animation's tracks takes the first key of track 0 and keeps it, since
        // SampleBones stops at the track count. The animation must therefore have at least one
        // track.
        const BONETRACK& track = pAnimation->bones[s < pAnimation->bones.size() ? s : 0];
        bone.wNameId = track.nameId;
        bone.wKeyIndex = 0;
        bone.pKey = track.keys.empty() ? nullptr : &track.keys[0].matrix;
    }
    // Reads the key just given to bone 0, so it has to follow the loop.
    m_fRootTurn = RootTurn(*pAnimation);
    m_RootMotion[0] = m_RootMotion[1] = m_RootMotion[2] = 0;
    m_wNextRootFrame = kNoNextFrame;
    m_wRootIndex = 0;
    if (!pAnimation->rootTrack.empty()) {
        const ROOTKEY& first = pAnimation->rootTrack[0];
        m_RootMotion[0] = first.x;
        m_RootMotion[1] = first.y;
        m_RootMotion[2] = first.z;
        m_wNextRootFrame = first.frame;
    }
    // Counts the keys reached so far; 0 means that the held object is not shown yet.
    m_wHandledIndex = 0;
    if (!pAnimation->propPositionTrack.empty()) {
        const ROOTKEY& first = pAnimation->propPositionTrack[0];
        m_HandledPosition[0] = first.x;
        m_HandledPosition[1] = first.y;
        m_HandledPosition[2] = first.z;
        m_wNextHandledFrame = first.frame;
        m_wHandledCount = static_cast<uint16_t>(pAnimation->propPositionTrack.size());
        m_ucHandledMode = pRequest->handledObjectMode;
        m_ucFlags |= FLAG_HANDLED_OBJECT;
    } else {
        m_wHandledCount = 0;
        m_ucFlags = static_cast<uint8_t>(m_ucFlags & ~FLAG_HANDLED_OBJECT);
    }
    if (pRequest->frameTime != 0)
        SetFrameTime(pRequest->frameTime);
    m_bPlaying = true;
    RebuildWorldMatrix();
    m_ucFlags |= FLAG_RESKIN;
    return true;
}

// Spends the elapsed time plus what the last call left over. Returns false while the animation
// goes on; pOut then holds the drawn position, root motion included, and the turned heading.
bool CModel::Update(ANIMATIONREQUEST* pOut, const uint32_t* pElapsedMs)
{
    const uint32_t dwElapsed = pElapsedMs ? *pElapsedMs : 0;
    const uint32_t t = m_wRemainder + dwElapsed;
    if (!m_bPlaying || t == 0 || m_wEndFrame == 0) {
        if (pOut) {
            // Nothing was stepped, so the time is handed back, capped to fit 16 bits.
            pOut->remainder = static_cast<uint16_t>(std::min<uint32_t>(dwElapsed, 65535));
            pOut->x = m_fX;
            pOut->y = m_fY;
            pOut->heading = m_fStartHeading;
        }
        return true;
    }
    // With 10 ms left over, 100 ms elapsed and 42 ms per frame, t is 110: 2 frames are stepped and
    // 26 ms remain for the next call.
    const uint32_t dwFrames = t / m_wFrameTime;
    m_wRemainder = static_cast<uint16_t>(t % m_wFrameTime);
    bool bEnded = false;
    if (dwFrames > 0) {
        m_ucFlags |= FLAG_RESKIN;
        // Added in 32 bits, so a long pause cannot wrap round to a small frame number and miss the
        // end.
        const uint32_t dwTarget = m_wCurrentFrame + dwFrames;
        if (dwTarget >= m_wEndFrame) {
            // The bones keep the keys of the last frame sampled, not the
            // end's: those behind are sampled at that frame when asked for.
            m_wCurrentFrame = m_wEndFrame;
            bEnded = true;
        } else {
            AdvanceFrames(dwFrames);
        }
    }
    if (!bEnded) {
        // Stepping moves only the root: the rows of the start heading stay.
        if (!m_bWorldCurrent)
            RebuildWorldMatrix();
        else if (dwFrames > 0)
            RebuildWorldTranslation();
        if (pOut) {
            pOut->x = m_World.m[3][0];
            pOut->y = m_World.m[3][1];
            pOut->z = 0;
            pOut->heading = TurnedHeading();
        }
        return false;
    }
    // The animation has ended: the model stands where it was predicted to.
    const uint16_t wRemainder = m_wRemainder;
    // The remainder leaves through pOut instead of staying in the model, so a following animation
    // does not count it by itself.
    m_wRemainder = 0;
    m_fX = m_fEndX;
    m_fY = m_fEndY;
    m_fStartHeading = m_fHeading;
    m_fStartCos = m_fCos;
    m_fStartSin = m_fSin;
    // The end position already contains the animation's whole displacement; root motion left here
    // would be added a second time.
    m_RootMotion[0] = m_RootMotion[1] = m_RootMotion[2] = 0;
    SetFrameTime(m_fFrameTime);
    RebuildWorldMatrix();
    if (pOut) {
        pOut->x = m_fEndX;
        pOut->y = m_fEndY;
        pOut->heading = m_fHeading;
        pOut->remainder = wRemainder;
    }
    m_bPlaying = false;
    return true;
}

// Prefers the turn stored beside the key. Comparing addresses makes sure that the current key
// really is key k of this animation; otherwise the angle is taken from the matrix, where an
// identity gives atan2(0, 1) = 0. Needs at least one bone.
float CModel::RootTurn(const ANIMATION& animation) const
{
    const D3DMATRIX* pRoot = m_Bones[0].pKey;
    if (!pRoot)
        return 0.0f;
    const size_t k = m_Bones[0].wKeyIndex;
    return k < animation.rootTurns.size() && pRoot == &animation.bones[0].keys[k].matrix
               ? animation.rootTurns[k]
               : std::atan2(pRoot->m[2][0], pRoot->m[2][2]);
}

float CModel::TurnedHeading()
{
    // A key turns the model for many frames, and the wrap costs more than
    // comparing what it is worked out from.
    const auto same = [](float x, float y) { return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y); };
    if (same(m_fRootTurn, m_TurnFrom[0]) && same(m_fStartHeading, m_TurnFrom[1]))
        return m_fTurnedHeading;
    m_TurnFrom[0] = m_fRootTurn;
    m_TurnFrom[1] = m_fStartHeading;
    m_fTurnedHeading = static_cast<float>(WrapAngle(m_fStartHeading - m_fRootTurn));
    return m_fTurnedHeading;
}

// Update calls this only when the new frame lies below m_wEndFrame, so the sum fits 16 bits. The
// root bone is sampled at once and the rest are marked as behind.
void CModel::AdvanceFrames(uint32_t dwFrames)
{
    const ANIMATION* pAnimation = CurrentAnimation();
    if (!pAnimation)
        return;
    m_wCurrentFrame = static_cast<uint16_t>(m_wCurrentFrame + dwFrames);
    SampleBones(0, 1, m_wCurrentFrame);
    // Follows SampleBones because it reads the key chosen there.
    m_fRootTurn = RootTurn(*pAnimation);
    // Kept apart from m_wCurrentFrame, which Update sets to the end frame without sampling.
    m_wBonesFrame = m_wCurrentFrame;
    m_bBonesBehind = true;
    if (!pAnimation->rootTrack.empty() && m_wCurrentFrame >= m_wNextRootFrame)
        SampleRootTrack(*pAnimation);
    if ((m_ucFlags & FLAG_HANDLED_OBJECT) && m_wCurrentFrame >= m_wNextHandledFrame)
        SampleHandledObject(*pAnimation);
}

void CModel::CatchUpBones() const
{
    if (!m_bBonesBehind)
        return;
    m_bBonesBehind = false;
    // Starts at 1, as AdvanceFrames has already sampled the root. This changes mutable members,
    // which lets const getters call it.
    SampleBones(1, m_Bones.size(), m_wBonesFrame);
}

// Gives each bone the last key at or before wFrame, without blending. With keys at frames 0, 10
// and 20, frame 14 picks the second and frame 25 the third. A track without keys leaves its bone
// as it was.
void CModel::SampleBones(size_t nFirst, size_t nEnd, uint16_t wFrame) const
{
    const ANIMATION* pAnimation = CurrentAnimation();
    if (!pAnimation)
        return;
    for (size_t s = nFirst; s < nEnd && s < m_Bones.size() && s < pAnimation->bones.size(); ++s) {
        const std::span<const ANIMATIONKEY> keys = pAnimation->bones[s].keys;
        BoneState& bone = m_Bones[s];
        if (keys.empty())
            continue;
        size_t k = bone.wKeyIndex;
        // The root is stepped at every advance, so a table by frame replaces the search where it
        // reaches far enough.
        if (s == 0 && wFrame < pAnimation->rootKeyAtFrame.size())
            k = pAnimation->rootKeyAtFrame[wFrame];
        else if (wFrame == 0)
            k = 0;
        else if (wFrame >= keys.back().frame)
            k = keys.size() - 1;
        else
            while (k + 1 < keys.size() && keys[k + 1].frame <= wFrame)
                ++k;
        bone.wKeyIndex = static_cast<uint16_t>(k);
        bone.pKey = &keys[k].matrix;
    }
}

// The caller has checked that the track is not empty. The frame of the following key is remembered
// so that AdvanceFrames can skip this until it is reached.
void CModel::SampleRootTrack(const ANIMATION& animation)
{
    const std::vector<ROOTKEY>& track = animation.rootTrack;
    size_t k = m_wRootIndex;
    if (m_wCurrentFrame < animation.rootTrackAtFrame.size())
        k = animation.rootTrackAtFrame[m_wCurrentFrame];
    else
        while (k + 1 < track.size() && track[k + 1].frame <= m_wCurrentFrame)
            ++k;
    m_wRootIndex = static_cast<uint16_t>(k);
    m_RootMotion[0] = track[k].x;
    m_RootMotion[1] = track[k].y;
    m_RootMotion[2] = track[k].z;
    m_wNextRootFrame = k + 1 < track.size() ? track[k + 1].frame : kNoNextFrame;
}

void CModel::SampleHandledObject(const ANIMATION& animation)
{
    const std::vector<ROOTKEY>& track = animation.propPositionTrack;
    size_t k = m_wHandledIndex;
    while (k < track.size() && track[k].frame <= m_wCurrentFrame)
        ++k;
    // k is the first later entry (or the count); the one before it is shown.
    m_wHandledIndex = static_cast<uint16_t>(k);
    // k is at least 1 here, since the caller waits for the first key's frame. With keys at frames
    // 5, 12 and 30, frame 14 gives k = 2: the key of frame 12 is shown and frame 30 comes next.
    const ROOTKEY& shown = track[k - 1];
    m_HandledPosition[0] = shown.x;
    m_HandledPosition[1] = shown.y;
    m_HandledPosition[2] = shown.z;
    m_wNextHandledFrame = k < track.size() ? track[k].frame : kNoNextFrame;
    // Matrices are matched to positions by entry number. Where there is none, the previous matrix
    // stays.
    if (animation.propMatrixTrack && k - 1 < animation.propMatrixTrack->keys.size())
        m_HandledObject = animation.propMatrixTrack->keys[k - 1].matrix;
}

// Writes the end position and heading into the request and leaves the model alone. It sets out
// from the end of the current animation, so one animation can follow another without a gap.
void CModel::PredictAnimationEnd(ANIMATIONREQUEST* pRequest) const
{
    const float h0 = (pRequest->flags & ANIMREQ_USE_START_HEADING) ? pRequest->startHeading : m_fHeading;
    float d[3] = {0, 0, 0};
    float fTurn = 0;
    m_Animations.GetAnimationDisplacement(pRequest->animation, d, &fTurn);
    // Reads the request's flags, not the model's, because SetAnimation has not taken them over
    // yet.
    if (pRequest->flags & ANIMREQ_SCALE_X)
        d[0] *= pRequest->scale;
    if (pRequest->flags & ANIMREQ_SCALE_Z)
        d[2] *= pRequest->scale;
    const float c = std::cos(h0), s = std::sin(h0);
    // The same turn of axes as in RebuildWorldTranslation. With heading 0, a displacement of (0,
    // 0, -3) from an end at (10, 20) gives (10, 23).
    pRequest->x = d[0] * c - d[2] * s + m_fEndX;
    pRequest->y = -d[0] * s - d[2] * c + m_fEndY;
    pRequest->z = d[1] + m_fZ;
    pRequest->heading = WrapAngle(h0 + fTurn);
}

uint32_t CModel::GetAnimationTimeLeft() const
{
    if (!m_bPlaying)
        return 0;
    // With end frame 30, frame 10, 42 ms per frame and 5 ms already spent, 20 * 42 - 5 = 835 ms
    // are left.
    const int64_t left = static_cast<int64_t>(m_wEndFrame - m_wCurrentFrame) * m_wFrameTime - m_wRemainder;
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

uint32_t CModel::GetFramesLeft() const
{
    if (!m_bPlaying)
        return 0;
    return static_cast<uint32_t>(m_wEndFrame - m_wCurrentFrame);
}

uint8_t CModel::GetCurrentFrameMatrix(D3DMATRIX* pOut) const
{
    *pOut = IdentityMatrix();
    if (!m_bPlaying || !(m_ucFlags & FLAG_HANDLED_OBJECT))
        return 0;
    // Mode 1 holds the object back until its second key; the other modes show it from the first.
    if (m_wHandledIndex == 0 || (m_ucHandledMode == 1 && m_wHandledIndex < 2))
        return 1;
    D3DMATRIX key = m_HandledObject;
    for (int j = 0; j < 3; ++j)
        key.m[3][j] = m_HandledPosition[j] - m_RootMotion[j];
    *pOut = MultiplyMatrices(key, m_World);
    // m_wHandledIndex counts the keys reached, so in mode 2 with four keys the result is 3 from
    // the third key on (3 + 1 >= 4).
    return (m_ucHandledMode == 2 && m_wHandledIndex + 1 >= m_wHandledCount) ? 3 : 2;
}

// Gives the displacement as for heading 0, without scale or turn. On failure the outputs are left
// untouched.
bool CModel::GetAnimationDisplacement(uint16_t wAnimation, float* pX, float* pY, float* pZ) const
{
    float d[3];
    float fTurn = 0;
    if (!m_Animations.GetAnimationDisplacement(wAnimation, d, &fTurn))
        return false;
    *pX = d[0];
    *pY = -d[2];
    *pZ = d[1];
    return true;
}

// Reads one entry of the held object's track, turned to z up. A track of fewer than two entries is
// refused, and on false the outputs keep their values; pFrame may be null.
bool CModel::PropKey(uint16_t wAnimation, size_t nEntry, float* pX, float* pY, float* pZ, uint16_t* pFrame) const
{
    const ANIMATION* pAnimation = m_Animations.GetAnimation(wAnimation);
    if (!pAnimation || pAnimation->propPositionTrack.size() < 2 || nEntry >= pAnimation->propPositionTrack.size())
        return false;
    const ROOTKEY& key = pAnimation->propPositionTrack[nEntry];
    *pX = key.x;
    *pY = -key.z;
    *pZ = key.y;
    if (pFrame)
        *pFrame = key.frame;
    return true;
}

bool CModel::GetAnimationFirstKey(uint16_t wAnimation, float* pX, float* pY, float* pZ, uint16_t* pFrame) const
{
    // Entry 1, not 0: the track's opening entry is passed over.
    return PropKey(wAnimation, 1, pX, pY, pZ, pFrame);
}

bool CModel::GetAnimationLastKey(uint16_t wAnimation, float* pX, float* pY, float* pZ, uint16_t* pFrame) const
{
    const ANIMATION* pAnimation = m_Animations.GetAnimation(wAnimation);
    // The test for an empty track comes first, as size() - 1 would wrap round.
    return pAnimation && !pAnimation->propPositionTrack.empty() &&
           PropKey(wAnimation, pAnimation->propPositionTrack.size() - 1, pX, pY, pZ, pFrame);
}

bool CModel::GetAnimationMiddleKey(uint16_t wAnimation, float* pX, float* pY, float* pZ, uint16_t* pFrame) const
{
    const ANIMATION* pAnimation = m_Animations.GetAnimation(wAnimation);
    // Rounds down: five entries give entry 2, and two give entry 1, the same as the first and last
    // key.
    return pAnimation && PropKey(wAnimation, pAnimation->propPositionTrack.size() / 2, pX, pY, pZ, pFrame);
}

// Places the key as if the animation started where the current one ends, but turned by the current
// start heading. All outputs except pFrame must be valid pointers.
bool CModel::GetAnimationFirstKeyInWorld(uint16_t wAnimation, float* pX, float* pY, float* pZ, uint16_t* pTime,
                                         uint16_t* pFrame) const
{
    const ANIMATION* pAnimation = m_Animations.GetAnimation(wAnimation);
    if (!pAnimation || pAnimation->propPositionTrack.size() < 2)
        return false;
    const ROOTKEY& key = pAnimation->propPositionTrack[1];
    const float c = m_fStartCos, s = m_fStartSin;
    *pX = key.x * c - key.z * s + m_fEndX;
    *pY = -key.x * s - key.z * c + m_fEndY;
    *pZ = key.y + m_fZ;
    // Counted at 42 ms per frame, whatever the model's own frame time, plus one of its frames
    // while an animation plays: frame 10 then gives 420 + 42 = 462. The result is capped at 65535.
    uint32_t dwTime = static_cast<uint32_t>(key.frame) * 42;
    if (m_bPlaying)
        dwTime += m_wFrameTime;
    *pTime = static_cast<uint16_t>(std::min<uint32_t>(dwTime, 65535));
    if (pFrame)
        *pFrame = key.frame;
    return true;
}

const D3DMATRIX* CModel::GetBoneMatrix(uint16_t wSlot) const
{
    // Without this, slots after the root could still hold the keys of an earlier frame.
    CatchUpBones();
    return wSlot < m_Bones.size() ? m_Bones[wSlot].pKey : nullptr;
}

// Works from the rest vertices each time, so that transforms do not pile up from draw to draw. A
// vertex follows one bone; if several list it, the last in the table wins. A bone without a key
// puts its vertices back in the rest pose.
void CModel::Reskin()
{
    CatchUpBones();
    const std::vector<CXBoneFrame*>* pBones = m_Objects.GetBoneTable(m_wObject, m_ucLevel);
    if (!pBones)
        return;
    for (const CXBoneFrame* pBone : *pBones) {
        if (!pBone || pBone->m_wSlot >= m_Bones.size())
            continue;
        const D3DMATRIX* pKey = m_Bones[pBone->m_wSlot].pKey;
        for (uint16_t v : pBone->GetVertices())
            if (v < m_Skinned.size())
                m_Skinned[v] = pKey ? TransformVertex(m_RestVertices[v], *pKey, true) : m_RestVertices[v];
    }
}

void CModel::SetVisible(bool bVisible)
{
    m_bVisible = bVisible;
}

// The first call after a change skins the whole model and clears the flag, so calls for the other
// meshes reuse the result. The pointer given out leads into m_Records and lasts until Merge makes
// that grow.
bool CModel::GetMesh(uint8_t ucMesh, ITEMMESHINFORMATION** ppOut)
{
    if (ucMesh >= m_Records.size())
        return false;
    if ((m_ucFlags & FLAG_RESKIN) && !m_Bones.empty()) {
        Reskin();
        m_ucFlags = static_cast<uint8_t>(m_ucFlags & ~FLAG_RESKIN);
    }
    ITEMMESHINFORMATION& record = m_Records[ucMesh];
    // A pointer, not a copy: later moves of the model reach the record through it.
    record.pMatrix = &m_World;
    // The records are remade with the level of detail: visibility is applied as they are drawn.
    record.flags = static_cast<uint8_t>(m_bVisible ? (record.flags | MESH_VISIBLE) : (record.flags & ~MESH_VISIBLE));
    *ppOut = &record;
    return true;
}

// Builds a temporary model of the other object and takes over its stores. Nothing is merged if
// that object is skinned or has no records, or if the total would pass 255.
void CModel::Merge(uint16_t wObject)
{
    CModel other(m_Objects, wObject, 0);
    if (!other.IsValid() || !other.m_Bones.empty() || m_Records.size() + other.m_Records.size() > 255)
        return;
    const size_t nFirst = m_Records.size();
    for (size_t r = 0; r < other.m_Records.size(); ++r) {
        m_Stores.push_back(std::move(other.m_Stores[r]));
        m_Records.push_back(other.m_Records[r]);
    }
    for (size_t r = nFirst; r < m_Records.size(); ++r) {
        m_Records[r].pVertices = m_Stores[r].vertices.data();
        m_Records[r].pIndices = m_Stores[r].indices.data();
    }
    GrowBounds(wObject);
}

namespace {

// Each triangle's normal written to its three corners.
void FlatNormals(D3DVERTEX* pV, const uint16_t* pIndices, uint32_t dwIndexCount)
{
    // A corner shared by several triangles ends up with the normal of the last one that has an
    // area.
    for (uint32_t i = 0; i + 2 < dwIndexCount; i += 3) {
        D3DVERTEX* corners[3] = {&pV[pIndices[i]], &pV[pIndices[i + 1]], &pV[pIndices[i + 2]]};
        const float u[3] = {corners[1]->x - corners[0]->x, corners[1]->y - corners[0]->y,
                            corners[1]->z - corners[0]->z};
        const float v[3] = {corners[2]->x - corners[0]->x, corners[2]->y - corners[0]->y,
                            corners[2]->z - corners[0]->z};
        const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length <= 0)
            continue;
        for (D3DVERTEX* pCorner : corners) {
            pCorner->nx = n[0] / length;
            pCorner->ny = n[1] / length;
            pCorner->nz = n[2] / length;
        }
    }
}

}  // namespace

void CModel::ComputeFlatNormals()
{
    if (!m_Bones.empty()) {
        // The rest pose gets the normals; the next draw turns them with the bones.
        FlatNormals(m_RestVertices.data(), m_LevelIndices.data(), static_cast<uint32_t>(m_LevelIndices.size()));
        m_ucFlags |= FLAG_RESKIN;
        return;
    }
    // These vertices are the model's own copies from CopyRecords, so other instances keep their
    // normals.
    for (ITEMMESHINFORMATION& record : m_Records)
        FlatNormals(static_cast<D3DVERTEX*>(record.pVertices), record.pIndices, record.indexCount);
}

// Applies to the records present now; those added by a later Merge bring their own texture. A
// change of level keeps the setting, as UseLevel replaces only geometry.
void CModel::SetMeshTexture(uint16_t wTexture)
{
    for (ITEMMESHINFORMATION& record : m_Records)
        record.textureIndex = wTexture;
}

void CModel::SetMeshMaterial(uint16_t wMaterial)
{
    for (ITEMMESHINFORMATION& record : m_Records)
        record.materialIndex = wMaterial;
}
