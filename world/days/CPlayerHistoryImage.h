#pragma once
// The weekly player history held in memory: a directory of two bytes a slot,
// then a ring of 52 weekly blocks of ten bytes a slot, then whatever a longer
// file holds past them. In memory the directory and every block keep room
// for more slots than the file holds, so that the slots of new youths are
// there already, zero: a few more slots do not move the whole history,
// which would stream every block through the cache and push out the records
// the days work on. The history lies in small pages, backed a region at a
// time as it is written, so that the room costs no memory until slots take
// it. The bytes written are those of the file's own layout.
// A history read from a saved game stays in that file, kept open, until a
// week is written into it or it is laid out again: a load and a save that
// change nothing never give it memory of its own.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/HeldFile.h"
#include "platform/ZeroedBlock.h"

class CPlayerHistoryImage {
public:
    static constexpr size_t kRecordBytes = 10;
    static constexpr size_t kWeeks = 52;
    // The file's bytes for each slot: its directory entry and a record a week.
    static constexpr size_t kSlotBytes = 2 + kRecordBytes * kWeeks;

    // A zero-filled history of nSlots under the name, written at the next flush.
    void Reset(const std::string& name, int nSlots);
    // Holds the history as nSlots slots, reading the file when none is held.
    // A file (or held history) of fewer whole slots is laid out again for
    // nSlots, every record kept and the new slots zero; a longer one is kept
    // whole and read as nSlots slots. A missing or damaged one gives a
    // zero-filled history of nSlots instead (false).
    bool Open(const std::string& name, int nSlots);
    bool IsOpen() const { return m_bOpen; }
    int GetSlots() const { return static_cast<int>(m_nSlots); }
    // The size of the file the history is written as.
    size_t GetSize() const { return kSlotBytes * m_nSlots + m_tail.size(); }
    // The directory and the ring's blocks (0 .. kWeeks - 1), GetSlots() entries each.
    // Handing them out for writing ends the history's known blankness.
    uint8_t* GetDirectory()
    {
        if (m_source.IsOpen())
            BringIn();
        m_bBlank = false;
        m_bSumKnown = false;
        plat::prefaultPages(m_block.data(), 2 * m_nSlots);
        return m_block.data();
    }
    uint8_t* GetBlock(size_t nBlock)
    {
        if (m_source.IsOpen())
            BringIn();
        m_bBlank = false;
        m_bSumKnown = false;
        uint8_t* const pBlock = m_block.data() + BlockStart(m_nRoom, nBlock);
        plat::prefaultPages(pBlock, kRecordBytes * m_nSlots);
        return pBlock;
    }
    // The CRC-32 of the file's bytes as last taken, while no byte has changed
    // since: a save after a load that wrote no week need not sum the
    // megabytes again. False when unknown.
    bool GetKnownSum(uint32_t& dwCrc) const
    {
        dwCrc = m_dwSum;
        return m_bSumKnown;
    }
    // Remembers the CRC-32 just taken of the file's bytes as they stand.
    void NoteSum(uint32_t dwCrc) const
    {
        m_dwSum = dwCrc;
        m_bSumKnown = true;
    }
    // nBytes of the file from nOffset; false when they lie outside it.
    bool Read(uint64_t nOffset, uint8_t* pDest, size_t nBytes) const;
    // Marks the history as changed since the file was last written.
    void MarkChanged() { m_bChanged = true; }
    // Holds the bytes of a file as they stand, as if read from it under the
    // name: a saved game's history goes from its set to memory without a
    // round trip through the working file, which a flush writes when needed.
    void Adopt(const std::string& name, std::vector<uint8_t> file);
    // The same for another image's history, which is left empty.
    void Adopt(const std::string& name, CPlayerHistoryImage&& image);
    // Sums nBytes of a file from where the stream stands and holds them as
    // Adopt would, left where they lie in the file (kept open; the stream is
    // moved past them) until first written or laid out again, when they are
    // read in and summed once more. Nothing is held (false) when the file
    // ends first or cannot be read. The image has no name until adopted; it
    // knows the sum of the bytes it read.
    bool ReadFrom(FILE* pFile, size_t nBytes);
    // Hands the file's bytes to fn(pointer, count) in order, a run at a time,
    // without copying them; false as soon as fn answers false.
    // A history still blank (a new game's) is handed over from one small
    // block of zeros: its megabytes of room are never touched, so the
    // system never has to give it memory.
    // Bytes still in their file are summed again as they are handed out, and
    // a file changed since it was read ends the runs with false.
    template <class Fn>
    bool ForEachRun(Fn&& fn) const
    {
        if (m_source.IsOpen())
            return ForEachSourceRun([&fn](const uint8_t* p, size_t nBytes) { return fn(p, nBytes); });
        if (m_bBlank) {
            for (size_t nLeft = kSlotBytes * m_nSlots; nLeft > 0;) {
                const size_t nRun = nLeft < kZeroRunBytes ? nLeft : kZeroRunBytes;
                if (!fn(ZeroRun(), nRun))
                    return false;
                nLeft -= nRun;
            }
            return fn(static_cast<const uint8_t*>(m_tail.data()), m_tail.size());
        }
        if (!fn(static_cast<const uint8_t*>(m_block.data()), 2 * m_nSlots))
            return false;
        for (size_t nBlock = 0; nBlock < kWeeks; ++nBlock)
            if (!fn(static_cast<const uint8_t*>(m_block.data()) + BlockStart(m_nRoom, nBlock), kRecordBytes * m_nSlots))
                return false;
        return fn(static_cast<const uint8_t*>(m_tail.data()), m_tail.size());
    }
    // Puts the file's bytes at the start of nFd (a new file open for writing)
    // when they still lie unchanged in the file they were read from: the
    // system copies them there, holes kept, and they are not summed again,
    // the sum taken as they were read standing for them. False when they do
    // not (or the system cannot copy them); nFd may then hold part of them.
    bool CopyUnchangedTo(int nFd) const;
    // Writes the file when the history changed; false when it cannot be written.
    bool Flush();
    // Drops the history, changes and all: the next Open reads the file again.
    void Close();

private:
    static constexpr size_t kZeroRunBytes = 64 * 1024;
    static const uint8_t* ZeroRun();
    static size_t BlockStart(size_t nRoom, size_t nBlock) { return 2 * nRoom + kRecordBytes * nRoom * nBlock; }
    // The room kept for a count: a quarter more, so that a season's new
    // youths fit. Room no slot has taken is never touched.
    static size_t RoomFor(size_t nSlots) { return nSlots + nSlots / 4; }
    // A zero-filled layout with room for nRoom slots, the regions of its
    // first nSlots backed at once: they are about to be written whole.
    static plat::ZeroedBlock MakeLayout(size_t nRoom, size_t nSlots);
    // The file's bytes, as Flush writes them.
    std::vector<uint8_t> FileBytes() const;
    // Holds the bytes of a file, read as nSlots slots (it holds at least
    // those), with room for nRoom.
    void Hold(const std::vector<uint8_t>& file, size_t nSlots, size_t nRoom);
    // More slots, zero, for a history without a tail.
    void Grow(size_t nSlots);
    // Reads the bytes left in their file into the held layout; a file that
    // no longer holds the bytes summed gives a zero-filled history, as a
    // damaged working file does.
    void BringIn();
    bool ForEachSourceRun(const std::function<bool(const uint8_t*, size_t)>& fn) const;

    std::string m_name;
    // The directory, then the blocks, each with room for m_nRoom slots; every
    // byte past a region's m_nSlots entries is zero. Zeroed by the system, so
    // that a history never written (a new game's) costs no memory.
    plat::ZeroedBlock m_block;
    std::vector<uint8_t> m_tail;
    // Where the directory and the blocks still lie, in the file's layout,
    // and their sum with the tail's; closed once they are held in m_block.
    plat::HeldFile m_source;
    uint64_t m_nSourceOffset = 0;
    uint32_t m_dwSourceSum = 0;
    size_t m_nSlots = 0;
    size_t m_nRoom = 0;
    bool m_bOpen = false;
    bool m_bChanged = false;
    // Every byte of the directory and the blocks is zero and none has been
    // handed out for writing since they were made so.
    bool m_bBlank = false;
    // The sum of the bytes as they stand, once taken; any change forgets it.
    mutable uint32_t m_dwSum = 0;
    mutable bool m_bSumKnown = false;
};
