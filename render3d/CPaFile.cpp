/*
 * Converts a precalculated animation between its bytes and PaFileData. Read walks the bytes once
 * from front to back, checks each key count against the remaining bytes before making room, and
 * lets the caller's lookup turn name ids into slots. Write puts out the same sequence of fields,
 * so a change to the layout has to be made in both, and in the key sizes of CPaFile.
 */
#include "render3d/CPaFile.h"

#include "common/CBinaryFile.h"

#include <type_traits>

namespace {

// Takes 2 + 12 * 4 = 50 bytes, which must stay equal to kKeyBytes. Failure is asked for once at
// the end, which relies on the reader remembering an earlier failed read.
bool ReadKey(CBinaryReader& in, PaKey& key)
{
    in.ReadU16(key.frame);
    for (auto& row : key.rows)
        for (float& v : row)
            in.ReadFloat(v);
    return !in.Failed();
}

// Takes 2 + 3 * 4 = 14 bytes, matching kRootKeyBytes.
bool ReadKey(CBinaryReader& in, PaRootKey& key)
{
    in.ReadU16(key.frame);
    in.ReadFloat(key.x);
    in.ReadFloat(key.y);
    in.ReadFloat(key.z);
    return !in.Failed();
}

// wCount keys of either kind, their count checked against what is left.
template <typename Key>
bool ReadKeys(CBinaryReader& in, uint16_t wCount, std::vector<Key>& keys)
{
    constexpr uint64_t kBytesEach = std::is_same_v<Key, PaKey> ? CPaFile::kKeyBytes : CPaFile::kRootKeyBytes;
    // Comes before the resize, so a count larger than the file can hold costs no memory: 1000
    // matrix keys need 50000 bytes still to come.
    if (!in.CheckCount(wCount, kBytesEach))
        return false;
    keys.resize(wCount);
    for (Key& key : keys)
        if (!ReadKey(in, key))
            return false;
    return true;
}

void WriteKey(CBinaryWriter& out, const PaKey& key)
{
    out.WriteU16(key.frame);
    for (const auto& row : key.rows)
        for (float v : row)
            out.WriteFloat(v);
}

void WriteRootKey(CBinaryWriter& out, const PaRootKey& key)
{
    out.WriteU16(key.frame);
    out.WriteFloat(key.x);
    out.WriteFloat(key.y);
    out.WriteFloat(key.z);
}

}  // namespace

// Fills a local result and moves it to *pOut only at the end, so a refused file leaves the
// caller's data untouched. pError may be null.
bool CPaFile::Read(const uint8_t* pBytes, size_t nSize, uint16_t wBoneCount, const SlotOfName& slotOf,
                   PaFileData* pOut, std::string* pError)
{
    CBinaryReader in(pBytes, nSize);
    PaFileData data;
    auto fail = [pError](const std::string& why) {
        if (pError)
            *pError = why;
        return false;
    };
    in.Skip(2);
    in.ReadU16(data.header);
    if (in.Failed())
        return fail("shorter than its header");
    // As many blocks are read as there are slots, and none may repeat, so a successful read has
    // filled each slot exactly once. Slots are bytes, so a bone count above 256 cannot succeed.
    std::vector<bool> slotTaken(wBoneCount, false);
    for (uint16_t b = 0; b < wBoneCount; ++b) {
        PaBoneBlock block;
        uint16_t wKeys = 0;
        in.ReadU16(block.nameId);
        in.ReadU16(wKeys);
        in.Skip(2);
        if (in.Failed())
            return fail("ends inside bone block " + std::to_string(b));
        if (!slotOf(block.nameId, &block.slot))
            return fail("bone block " + std::to_string(b) + " names the unknown bone id " +
                        std::to_string(block.nameId));
        // The range test has to come first, as it guards the index into slotTaken.
        if (block.slot >= wBoneCount || slotTaken[block.slot])
            return fail("bone block " + std::to_string(b) + " gives slot " + std::to_string(block.slot) +
                        ", which is beyond the skeleton or given twice");
        slotTaken[block.slot] = true;
        if (wKeys == 0)
            return fail("bone block " + std::to_string(b) + " has no keys");
        if (!ReadKeys(in, wKeys, block.keys))
            return fail("the keys of bone block " + std::to_string(b) + " pass the end of the file");
        // The slot decides the form of the block, not its place in the file. With 2 keys and 3
        // root keys, slot 0 takes 6 + 100 + 4 + 42 = 152 bytes; another slot with 2 keys takes 6 +
        // 100 + 4 + 12 = 122.
        if (block.slot == 0) {
            uint16_t wRootKeys = 0;
            in.ReadU16(wRootKeys);
            in.Skip(2);
            if (in.Failed() || !ReadKeys(in, wRootKeys, block.rootKeys))
                return fail("the root track passes the end of the file");
        } else {
            in.Skip(4);
            for (float& v : block.translation)
                in.ReadFloat(v);
            if (in.Failed())
                return fail("the translation of bone block " + std::to_string(b) + " passes the end of the file");
        }
        data.bones.push_back(std::move(block));
    }
    uint16_t wPositions = 0;
    in.Skip(2);
    in.ReadU16(wPositions);
    if (in.Failed() || !ReadKeys(in, wPositions, data.propPositions))
        return fail("the held object's positions pass the end of the file");
    // With no positions the key count itself is absent, so it must not be read.
    if (wPositions > 0) {
        uint16_t wPropKeys = 0;
        in.ReadU16(wPropKeys);
        if (in.Failed() || !ReadKeys(in, wPropKeys, data.propKeys))
            return fail("the held object's keys pass the end of the file");
    }
    *pOut = std::move(data);
    return true;
}

// Block slots must be set correctly, because they choose between root track and translation.
// Counts are written in 16 bits, so each list may hold at most 65535 entries, and Read refuses a
// bone without keys.
std::vector<uint8_t> CPaFile::Write(const PaFileData& data)
{
    std::vector<uint8_t> bytes;
    CBinaryWriter out(bytes);
    out.WriteU16(0);
    out.WriteU16(data.header);
    for (const PaBoneBlock& block : data.bones) {
        out.WriteU16(block.nameId);
        out.WriteU16(static_cast<uint16_t>(block.keys.size()));
        out.WriteU16(0);
        for (const PaKey& key : block.keys)
            WriteKey(out, key);
        if (block.slot == 0) {
            out.WriteU16(static_cast<uint16_t>(block.rootKeys.size()));
            out.WriteU16(0);
            for (const PaRootKey& key : block.rootKeys)
                WriteRootKey(out, key);
        } else {
            out.WriteZeros(4);
            for (float v : block.translation)
                out.WriteFloat(v);
        }
    }
    out.WriteU16(0);
    out.WriteU16(static_cast<uint16_t>(data.propPositions.size()));
    for (const PaRootKey& key : data.propPositions)
        WriteRootKey(out, key);
    // Keys without positions are left out, in step with the condition in Read.
    if (!data.propPositions.empty()) {
        out.WriteU16(static_cast<uint16_t>(data.propKeys.size()));
        for (const PaKey& key : data.propKeys)
            WriteKey(out, key);
    }
    return bytes;
}
