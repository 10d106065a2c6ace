/*
 * Turns precalculated animation files into ANIMATION records that stay owned by the manager and
 * are read by index. An import takes the object's bone table, lets CPaFile parse the bytes,
 * gathers the keys of every track into one store, points each track at its part of it, and then
 * derives the turn and frame tables. The store must have its final size before a track points into
 * it. Bone names are not kept here: the name methods work on the object data's shared table, which
 * the import also uses to find each bone's slot.
 */
#include "render3d/CAnimationManager.h"

#include "common/DebugLog.h"
#include "platform/Files.h"
#include "render3d/CObjectData.h"
#include "render3d/CPaFile.h"
#include "render3d/CXBoneFrame.h"
#include "render3d/VertexTransform.h"

#include <algorithm>
#include <cmath>

namespace {

// The file gives four rows of three values; the fourth column keeps the identity's 0, 0, 0, 1.
ANIMATIONKEY ToKey(const PaKey& key)
{
    ANIMATIONKEY out{IdentityMatrix(), key.frame};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            out.matrix.m[r][c] = key.rows[r][c];
    return out;
}

ROOTKEY ToRootKey(const PaRootKey& key)
{
    return ROOTKEY{key.x, key.y, key.z, key.frame};
}

// Maps each frame from 0 to wLastFrame to the index of the key shown then. With keys at frames 2,
// 5 and 9 and a last frame of 10, frames 0 to 4 give 0, frames 5 to 8 give 1, and frames 9 and 10
// give 2. The table is empty when there are no keys, too many for a 16-bit index, or two
// neighbours whose frames do not strictly ascend.
template <typename Key>
std::vector<uint16_t> KeyAtFrame(std::span<const Key> keys, uint16_t wLastFrame)
{
    std::vector<uint16_t> table;
    if (keys.empty() || keys.size() > 65535)
        return table;
    for (size_t k = 1; k < keys.size(); ++k)
        if (keys[k].frame <= keys[k - 1].frame)
            return table;
    table.resize(size_t(wLastFrame) + 1);
    size_t k = 0;
    for (size_t f = 0; f < table.size(); ++f) {
        // k is never set back, so one pass over the keys serves all the frames.
        while (k + 1 < keys.size() && keys[k + 1].frame <= f)
            ++k;
        table[f] = static_cast<uint16_t>(k);
    }
    return table;
}

}  // namespace

CAnimationManager::CAnimationManager(CObjectData& objects, uint16_t wCapacity) : m_Objects(objects)
{
    m_Animations.SetSize(wCapacity, 2);
    m_Animations.SetSize(0);
}

CAnimationManager::~CAnimationManager()
{
    for (uint16_t i = 0; i < m_wCount; ++i)
        delete static_cast<ANIMATION*>(m_Animations.GetAt(i));
}

const ANIMATION* CAnimationManager::GetAnimation(uint16_t wIndex) const
{
    return wIndex < m_wCount ? static_cast<const ANIMATION*>(m_Animations.GetAt(wIndex)) : nullptr;
}

// On false neither output is written. The heading is the negated turn of slot 0's last key, or 0
// when that slot has no keys.
bool CAnimationManager::GetAnimationDisplacement(uint16_t wIndex, float* pXYZ, float* pHeading) const
{
    const ANIMATION* pAnimation = GetAnimation(wIndex);
    if (!pAnimation || pAnimation->rootTrack.empty())
        return false;
    const ROOTKEY& last = pAnimation->rootTrack.back();
    pXYZ[0] = last.x;
    pXYZ[1] = last.y;
    pXYZ[2] = last.z;
    *pHeading = 0;
    if (!pAnimation->rootTurns.empty())
        *pHeading = -pAnimation->rootTurns.back();
    return true;
}

uint16_t CAnimationManager::ImportPrecalculatedAnimation(const char* pszFileName, uint16_t wObject)
{
    if (wObject >= m_Objects.GetObjectCount()) {
        DebugLog(6, "CAnimationManager::ImportPrecalculatedAnimation: Invalid mesh index");
        return ANIMATION_IMPORT_FAILED;
    }
    std::vector<uint8_t> bytes;
    if (!plat::readWholeFile(pszFileName, bytes)) {
        DebugLog(6, "CAnimationManager::ImportPrecalculatedAnimation: Could not load: %s", pszFileName);
        return ANIMATION_IMPORT_FAILED;
    }
    return ImportPrecalculatedAnimation(bytes.data(), bytes.size(), pszFileName, wObject);
}

uint16_t CAnimationManager::ImportPrecalculatedAnimation(const uint8_t* pBytes, size_t nSize, const char* pszName,
                                                         uint16_t wObject)
{
    const std::vector<CXBoneFrame*>* pBones = m_Objects.GetBoneTable(wObject, 0);
    if (!pBones || pBones->empty()) {
        DebugLog(6, "CAnimationManager::ImportPrecalculatedAnimation: Invalid mesh index");
        return ANIMATION_IMPORT_FAILED;
    }
    // Indices stop at 9998, because 9999 is the value that reports failure.
    if (m_wCount >= ANIMATION_IMPORT_FAILED) {
        DebugLog(6, "CAnimationManager::ImportPrecalculatedAnimation: no room for %s", pszName);
        return ANIMATION_IMPORT_FAILED;
    }
    const auto wBoneCount = static_cast<uint16_t>(pBones->size());
    CBoneNameTable& names = m_Objects.GetBoneNames();
    PaFileData file;
    std::string error;
    const bool bRead = CPaFile::Read(
        pBytes, nSize, wBoneCount, [&names](uint16_t wId, uint8_t* pSlot) { return names.GetBoneSlot(wId, pSlot); },
        &file, &error);
    if (!bRead) {
        DebugLog(6, "CAnimationManager::ImportPrecalculatedAnimation: Could not load: %s (%s)", pszName,
                 error.c_str());
        return ANIMATION_IMPORT_FAILED;
    }
    auto* pAnimation = new ANIMATION;
    pAnimation->boneCount = wBoneCount;
    pAnimation->header = file.header;
    pAnimation->bones.resize(wBoneCount);
    // 999 marks that no key has been seen; if it is still there at the end, firstFrame becomes
    // 1000.
    uint16_t wFirst = 999;
    for (uint16_t s = 0; s < wBoneCount; ++s) {
        pAnimation->bones[s].matrix = IdentityMatrix();
        // A slot without a bone frame keeps name id 0.
        if ((*pBones)[s])
            pAnimation->bones[s].nameId = (*pBones)[s]->m_wNameId;
    }
    // The keys are laid out by slot (the blocks come in file order), the
    // prop's last.
    std::vector<size_t> slotStart(wBoneCount + 1, 0);
    // Each slot's key count goes one place further on, so that the running sum below turns counts
    // into starts. Counts of 4, 0 and 2 give starts 0, 4 and 4, and the final entry, 6, is where
    // the prop's keys begin.
    for (const PaBoneBlock& block : file.bones)
        slotStart[block.slot + 1] += block.keys.size();
    for (uint16_t s = 0; s < wBoneCount; ++s)
        slotStart[s + 1] += slotStart[s];
    std::vector<ANIMATIONKEY>& store = pAnimation->keyStore;
    // Sized once for all tracks, since growing it later could move the keys and leave the spans
    // dangling.
    store.resize(slotStart[wBoneCount] + file.propKeys.size());
    // A write position for each slot, which ends up just past its last key. Several blocks for one
    // slot are therefore joined in file order.
    std::vector<size_t> slotEnd(slotStart.begin(), slotStart.end() - 1);
    for (const PaBoneBlock& block : file.bones) {
        for (const PaKey& key : block.keys)
            store[slotEnd[block.slot]++] = ToKey(key);
        // Slot 0 moves by its root keys; every other slot has one fixed translation, kept in row 3
        // of its matrix.
        if (block.slot == 0) {
            for (const PaRootKey& key : block.rootKeys)
                pAnimation->rootTrack.push_back(ToRootKey(key));
        } else {
            for (int j = 0; j < 3; ++j)
                pAnimation->bones[block.slot].matrix.m[3][j] = block.translation[j];
        }
    }
    for (uint16_t s = 0; s < wBoneCount; ++s)
        pAnimation->bones[s].keys =
            std::span<const ANIMATIONKEY>(store.data() + slotStart[s], slotEnd[s] - slotStart[s]);
    for (const PaBoneBlock& block : file.bones) {
        // Needs at least one key in every block, and takes a block's last key as its latest.
        pAnimation->lastFrame = std::max(pAnimation->lastFrame, block.keys.back().frame);
        wFirst = std::min(wFirst, pAnimation->bones[block.slot].keys.front().frame);
    }
    if (!pAnimation->rootTrack.empty())
        wFirst = std::min(wFirst, pAnimation->rootTrack.front().frame);
    // One turn for each key of slot 0 in the same order, so an index from rootKeyAtFrame fits both
    // lists.
    if (!pAnimation->bones.empty())
        for (const ANIMATIONKEY& key : pAnimation->bones[0].keys)
            pAnimation->rootTurns.push_back(std::atan2(key.matrix.m[2][0], key.matrix.m[2][2]));
    pAnimation->firstFrame = wFirst == 999 ? 1000 : wFirst;
    // Both frame tables are sized by lastFrame, so they have to wait until every block has been
    // counted.
    if (!pAnimation->bones.empty())
        pAnimation->rootKeyAtFrame = KeyAtFrame(pAnimation->bones[0].keys, pAnimation->lastFrame);
    pAnimation->rootTrackAtFrame = KeyAtFrame(std::span<const ROOTKEY>(pAnimation->rootTrack), pAnimation->lastFrame);
    for (const PaRootKey& key : file.propPositions)
        pAnimation->propPositionTrack.push_back(ToRootKey(key));
    // The prop's keys fill the tail reserved after the last slot; without any, propMatrixTrack
    // stays null.
    if (!file.propKeys.empty()) {
        pAnimation->propMatrixTrack = std::make_unique<BONETRACK>();
        pAnimation->propMatrixTrack->matrix = IdentityMatrix();
        const size_t nFirst = slotStart[wBoneCount];
        for (size_t k = 0; k < file.propKeys.size(); ++k)
            store[nFirst + k] = ToKey(file.propKeys[k]);
        pAnimation->propMatrixTrack->keys = std::span<const ANIMATIONKEY>(store.data() + nFirst, file.propKeys.size());
    }
    // From here the array holds the record until the destructor deletes it. The count before the
    // increment is the new animation's index.
    m_Animations.SetAtGrow(m_wCount, pAnimation);
    return m_wCount++;
}

uint16_t CAnimationManager::RegisterBoneName(const std::string& name, uint8_t ucSlot)
{
    return m_Objects.GetBoneNames().RegisterBoneName(name, ucSlot);
}

uint16_t CAnimationManager::FindBoneName(const std::string& name) const
{
    return m_Objects.GetBoneNames().FindBoneName(name);
}

// The same lookup the import hands to CPaFile, so both see the same slots.
bool CAnimationManager::GetBoneSlot(uint16_t wNameId, uint8_t* pucSlot) const
{
    return m_Objects.GetBoneNames().GetBoneSlot(wNameId, pucSlot);
}

std::string CAnimationManager::GetBoneName(uint16_t wIndex) const
{
    return m_Objects.GetBoneNames().GetBoneName(wIndex);
}
