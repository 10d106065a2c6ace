/*
 * Holds a history in one of two forms: left in an open source file, or laid out in m_block with
 * spare room after the directory and after each weekly block. ReadFrom sets up the first form, and
 * BringIn turns it into the second when the bytes are to be written or more slots are needed.
 * Open, Reset and Adopt build the second through Hold and Grow. In both forms m_nSlots and m_tail
 * describe the same packed file layout, which Read, Flush and the run methods reproduce. The
 * checksum taken by ReadFrom guards later reads from the source.
 */
#include "world/days/CPlayerHistoryImage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "common/Checksum.h"
#include "common/DebugLog.h"
#include "platform/Files.h"
#include "platform/SafeFile.h"

#include <unistd.h>

namespace {

// The part of a file read at a time when its bytes are summed or handed on.
constexpr size_t kSourceRunBytes = 64 * 1024;

// nBytes of the file from nOffset, a run at a time through one buffer,
// summed on into dwCrc and handed to fn (when given); false when they
// cannot all be read or fn answers false. The file's holes are not read:
// they are summed by their length and handed on as runs of zeros.
bool StreamFile(const plat::HeldFile& file, uint64_t nOffset, size_t nBytes, uint32_t& dwCrc,
                const std::function<bool(const uint8_t*, size_t)>& fn)
{
    static const uint8_t s_zeros[kSourceRunBytes] = {};
    uint8_t abyRun[kSourceRunBytes];
    uint64_t nAt = nOffset;  // where the bytes summed and handed on end
    // Covers a hole from nAt up to nEnd. Without fn the length alone is summed and nothing is
    // looped over; with it, a hole of 150000 bytes goes out as runs of 65536, 65536 and 18928.
    const auto zerosUpTo = [&](uint64_t nEnd) {
        dwCrc = Crc32OfZeros(nEnd - nAt, dwCrc);
        for (; fn && nAt < nEnd; nAt += std::min<uint64_t>(nEnd - nAt, sizeof(s_zeros)))
            if (!fn(s_zeros, static_cast<size_t>(std::min<uint64_t>(nEnd - nAt, sizeof(s_zeros)))))
                return false;
        nAt = nEnd;
        return true;
    };
    // Called for a stretch that holds data: the gap since the last one is first accounted for as
    // zeros, so the sum and the runs stay in file order.
    const auto data = [&](uint64_t nStart, uint64_t nEnd) {
        if (!zerosUpTo(nStart))
            return false;
        for (; nAt < nEnd;) {
            const size_t nRun = static_cast<size_t>(std::min<uint64_t>(nEnd - nAt, sizeof(abyRun)));
            if (!file.ReadAt(nAt, abyRun, nRun))
                return false;
            dwCrc = Crc32(abyRun, nRun, dwCrc);
            if (fn && !fn(abyRun, nRun))
                return false;
            nAt += nRun;
        }
        return true;
    };
    // The closing call covers a hole after the last stretch, or the whole range when it holds no
    // data at all.
    return file.ForEachDataStretch(nOffset, nBytes, data) && zerosUpTo(nOffset + nBytes);
}

}  // namespace

const uint8_t* CPlayerHistoryImage::ZeroRun()
{
    static const uint8_t s_zeros[kZeroRunBytes] = {};
    return s_zeros;
}

void CPlayerHistoryImage::Reset(const std::string& name, int nSlots)
{
    m_name = name;
    const size_t nCount = static_cast<size_t>(std::max(nSlots, 0));
    // Hold with no slots makes the room and closes any source, so Grow neither calls BringIn nor
    // lays the block out again: 1000 slots get room for 1250, and Grow then just raises the count.
    // The blank flag has to be set after Hold, which clears it.
    Hold(std::vector<uint8_t>(), 0, RoomFor(nCount));
    Grow(nCount);
    m_bBlank = true;
    m_bOpen = true;
    m_bChanged = true;
}

bool CPlayerHistoryImage::Open(const std::string& name, int nSlots)
{
    const size_t nCount = static_cast<size_t>(std::max(nSlots, 0));
    const size_t nBytes = kSlotBytes * nCount;
    if (!m_bOpen || m_name != name) {
        // A file of fewer whole slots is read as it stands, to be laid out again.
        m_name = name;
        m_bOpen = true;
        m_bChanged = false;
        const int64_t nOnDisk = plat::fileSize(name);
        size_t nHeld = nBytes;
        // A shorter file passes if it ends on a slot boundary. Asked for 1000 slots, 417600 bytes
        // are 800 whole slots of 522 and are kept; one byte more leaves nHeld at 522000, and the
        // history is reset.
        if (nOnDisk > 0 && static_cast<size_t>(nOnDisk) < nBytes && nOnDisk % static_cast<int64_t>(kSlotBytes) == 0)
            nHeld = static_cast<size_t>(nOnDisk);
        std::vector<uint8_t> file;
        if (!plat::readWholeFile(name, file) || file.size() < nHeld ||
            (file.size() < nBytes && file.size() % kSlotBytes != 0)) {
            Reset(name, nSlots);
            return false;
        }
        Hold(file, file.size() < nBytes ? file.size() / kSlotBytes : nCount, RoomFor(nCount));
    }
    else if (GetSize() >= nBytes) {
        // A longer history is kept whole and read with the count asked for.
        if (m_nSlots != nCount)
            Hold(FileBytes(), nCount, std::max(m_nRoom, nCount));
        return true;
    }
    else if (GetSize() % kSlotBytes != 0) {
        Reset(name, nSlots);
        return false;
    }
    else if (!m_tail.empty()) {
        // Grow cannot handle a tail, so its bytes are first turned into slots; the check above has
        // made sure that they come out whole.
        Hold(FileBytes(), GetSize() / kSlotBytes, RoomFor(nCount));
    }
    if (m_nSlots < nCount)
        Grow(nCount);
    return true;
}

bool CPlayerHistoryImage::Read(uint64_t nOffset, uint8_t* pDest, size_t nBytes) const
{
    // The offset is tested first so that the subtraction cannot wrap below zero.
    if (nOffset > GetSize() || nBytes > GetSize() - nOffset)
        return false;
    if (m_source.IsOpen()) {
        // The file's own layout: the slots' bytes from the file, the tail from memory.
        const size_t nSlotBytes = kSlotBytes * m_nSlots;
        const size_t nAt = static_cast<size_t>(nOffset);
        // With 100 slots the tail starts at 52200, so a read of 30 bytes at 52190 takes 10 from
        // the file and 20 from the start of the tail.
        const size_t nFromFile = nAt < nSlotBytes ? std::min(nBytes, nSlotBytes - nAt) : 0;
        if (nFromFile > 0 && !m_source.ReadAt(m_nSourceOffset + nAt, pDest, nFromFile))
            return false;
        if (nBytes > nFromFile)
            std::memcpy(pDest + nFromFile, m_tail.data() + (nAt + nFromFile - nSlotBytes), nBytes - nFromFile);
        return true;
    }
    const size_t nDirectory = 2 * m_nSlots;
    const size_t nBlockBytes = kRecordBytes * m_nSlots;
    const size_t nBlocksEnd = nDirectory + nBlockBytes * kWeeks;
    size_t nAt = static_cast<size_t>(nOffset);
    while (nBytes > 0) {
        // The part of the file's region holding nAt that the read takes.
        const uint8_t* pFrom = nullptr;
        size_t nLeft = 0;
        if (nAt < nDirectory) {
            pFrom = m_block.data() + nAt;
            nLeft = nDirectory - nAt;
        }
        else if (nAt < nBlocksEnd) {
            // Turns a packed file offset into a place in the roomier memory layout. With 100 slots
            // and room for 125, offset 1250 is byte 50 of block 1, found at 250 + 1250 + 50 = 1550
            // in m_block. With no slots this branch is not reached, so nBlockBytes is not zero
            // here.
            const size_t nBlock = (nAt - nDirectory) / nBlockBytes;
            const size_t nWithin = (nAt - nDirectory) % nBlockBytes;
            pFrom = m_block.data() + BlockStart(m_nRoom, nBlock) + nWithin;
            nLeft = nBlockBytes - nWithin;
        }
        else {
            pFrom = m_tail.data() + (nAt - nBlocksEnd);
            nLeft = m_tail.size() - (nAt - nBlocksEnd);
        }
        const size_t nTake = std::min(nLeft, nBytes);
        std::memcpy(pDest, pFrom, nTake);
        pDest += nTake;
        nAt += nTake;
        nBytes -= nTake;
    }
    return true;
}

bool CPlayerHistoryImage::Flush()
{
    if (!m_bOpen || !m_bChanged)
        return true;
    const bool bWritten = plat::writeFileSafely(m_name, [this](FILE* pFile) {
        return ForEachRun([pFile](const uint8_t* p, size_t n) { return n == 0 || std::fwrite(p, 1, n, pFile) == n; });
    });
    // Replaced only once the new file is whole.
    if (!bWritten)
        return false;
    // Cleared after a successful write, so that a failed flush is tried again by the next one.
    m_bChanged = false;
    return true;
}

void CPlayerHistoryImage::Adopt(const std::string& name, std::vector<uint8_t> file)
{
    // Bytes past the last whole slot become the tail: 1100 bytes give 2 slots and a tail of 56.
    const size_t nSlots = file.size() / kSlotBytes;
    Hold(file, nSlots, RoomFor(nSlots));
    m_name = name;
    m_bOpen = true;
    m_bChanged = true;
}

void CPlayerHistoryImage::Adopt(const std::string& name, CPlayerHistoryImage&& image)
{
    m_block = std::move(image.m_block);
    m_source = std::move(image.m_source);
    m_nSourceOffset = image.m_nSourceOffset;
    m_dwSourceSum = image.m_dwSourceSum;
    m_tail = std::move(image.m_tail);
    m_nSlots = std::exchange(image.m_nSlots, 0);
    m_nRoom = std::exchange(image.m_nRoom, 0);
    m_bBlank = std::exchange(image.m_bBlank, false);
    m_dwSum = image.m_dwSum;
    // The sum moves along with the bytes it describes, so a save after the move need not take it
    // again. The changed flag set below makes the next flush write them under the new name.
    m_bSumKnown = std::exchange(image.m_bSumKnown, false);
    image.Close();
    m_name = name;
    m_bOpen = true;
    m_bChanged = true;
}

bool CPlayerHistoryImage::ReadFrom(FILE* pFile, size_t nBytes)
{
    const size_t nSlots = nBytes / kSlotBytes;
    const size_t nSlotBytes = kSlotBytes * nSlots;
    plat::HeldFile source(pFile);
    const long nStart = std::ftell(pFile);
    if (!source.IsOpen() || nStart < 0)
        return false;
    const auto nOffset = static_cast<uint64_t>(nStart);
    // Summed a run at a time through one small buffer: the megabytes get
    // memory of their own only when the game first writes into them.
    uint32_t dwCrc = 0;
    std::vector<uint8_t> tail(nBytes - nSlotBytes);
    // Everything that can fail happens before the first member is assigned, so a false leaves the
    // history held before as it was.
    if (!StreamFile(source, nOffset, nSlotBytes, dwCrc, nullptr) ||
        (!tail.empty() && !source.ReadAt(nOffset + nSlotBytes, tail.data(), tail.size())) ||
        std::fseek(pFile, static_cast<long>(nOffset + nBytes), SEEK_SET) != 0)
        return false;
    dwCrc = Crc32(tail.data(), tail.size(), dwCrc);
    m_block = plat::ZeroedBlock();
    m_source = std::move(source);
    m_nSourceOffset = nOffset;
    m_dwSourceSum = dwCrc;
    m_tail = std::move(tail);
    m_nSlots = nSlots;
    m_nRoom = RoomFor(nSlots);
    m_bBlank = false;
    NoteSum(dwCrc);
    return true;
}

bool CPlayerHistoryImage::ForEachSourceRun(const std::function<bool(const uint8_t*, size_t)>& fn) const
{
    uint32_t dwCrc = 0;
    if (!StreamFile(m_source, m_nSourceOffset, kSlotBytes * m_nSlots, dwCrc, fn))
        return false;
    // A file changed under the game is refused before the last run goes out.
    dwCrc = Crc32(m_tail.data(), m_tail.size(), dwCrc);
    // The slots' runs have already gone out when the sums are compared, so a caller must throw
    // away what it received on false, as Flush does by failing its write.
    return dwCrc == m_dwSourceSum && fn(m_tail.data(), m_tail.size());
}

bool CPlayerHistoryImage::CopyUnchangedTo(int nFd) const
{
    if (!m_source.IsOpen() || !m_source.IsUnchanged())
        return false;
    const uint64_t nSlotBytes = kSlotBytes * m_nSlots;
    if (!m_source.CopyTo(nFd, m_nSourceOffset, nSlotBytes))
        return false;
    for (size_t nDone = 0; nDone < m_tail.size();) {
        const ssize_t nWritten =
            ::pwrite(nFd, m_tail.data() + nDone, m_tail.size() - nDone, static_cast<off_t>(nSlotBytes + nDone));
        // An interrupted write is tried again and a short one goes on from nDone; a write of
        // nothing counts as failure, or the loop might never end.
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return false;
        nDone += static_cast<size_t>(nWritten);
    }
    // A write into the file while it was copied could have torn the copy.
    return m_source.IsUnchanged();
}

void CPlayerHistoryImage::BringIn()
{
    // The source leaves m_source first, so the image counts as held in memory from here on,
    // whether the read succeeds or ends in Reset.
    const plat::HeldFile source = std::move(m_source);
    plat::ZeroedBlock block = MakeLayout(m_nRoom, m_nSlots);
    const size_t nBlockBytes = kRecordBytes * m_nSlots;
    // Each part is summed as soon as it is read, while it is still in the cache.
    uint32_t dwCrc = 0;
    const auto read = [&](uint8_t* p, uint64_t nFrom, size_t nBytes) {
        if (nBytes > 0 && !source.ReadAt(m_nSourceOffset + nFrom, p, nBytes))
            return false;
        dwCrc = Crc32(p, nBytes, dwCrc);
        return true;
    };
    bool bRead = read(block.data(), 0, 2 * m_nSlots);
    // The blocks lie packed by m_nSlots in the file but spaced by m_nRoom in memory, hence a read
    // for each block. Reading in file order also keeps the sum comparable with m_dwSourceSum.
    for (size_t nBlock = 0; bRead && nBlock < kWeeks; ++nBlock)
        bRead = read(block.data() + BlockStart(m_nRoom, nBlock), 2 * m_nSlots + nBlockBytes * nBlock, nBlockBytes);
    if (!bRead || Crc32(m_tail.data(), m_tail.size(), dwCrc) != m_dwSourceSum) {
        DebugLog(0, "[CPlayerHistoryImage] %s no longer holds the history loaded: it starts again blank",
                 m_name.c_str());
        Reset(m_name, static_cast<int>(m_nSlots));
        return;
    }
    m_block = std::move(block);
}

void CPlayerHistoryImage::Close()
{
    m_block = plat::ZeroedBlock();
    m_source.Close();
    m_tail.clear();
    m_tail.shrink_to_fit();
    m_nSlots = 0;
    m_nRoom = 0;
    m_bOpen = false;
    m_bChanged = false;
    m_bBlank = false;
    m_bSumKnown = false;
}

std::vector<uint8_t> CPlayerHistoryImage::FileBytes() const
{
    std::vector<uint8_t> file(GetSize());
    Read(0, file.data(), file.size());
    return file;
}

plat::ZeroedBlock CPlayerHistoryImage::MakeLayout(size_t nRoom, size_t nSlots)
{
    plat::ZeroedBlock block(kSlotBytes * nRoom, plat::PageSize::kSmall);
    // The used part of each region is backed separately, because the spare room lies between the
    // regions and should stay untouched.
    plat::prefaultPages(block.data(), 2 * nSlots);
    for (size_t nBlock = 0; nBlock < kWeeks; ++nBlock)
        plat::prefaultPages(block.data() + BlockStart(nRoom, nBlock), kRecordBytes * nSlots);
    return block;
}

void CPlayerHistoryImage::Hold(const std::vector<uint8_t>& file, size_t nSlots, size_t nRoom)
{
    // The room must never be below the slot count, or one block would run into the next.
    nRoom = std::max(nRoom, nSlots);
    plat::ZeroedBlock block = MakeLayout(nRoom, nSlots);
    const size_t nBlockBytes = kRecordBytes * nSlots;
    // An empty vector may give a null data pointer, which must not reach memcpy.
    if (nSlots > 0) {
        std::memcpy(block.data(), file.data(), 2 * nSlots);
        for (size_t nBlock = 0; nBlock < kWeeks; ++nBlock)
            std::memcpy(block.data() + BlockStart(nRoom, nBlock), file.data() + 2 * nSlots + nBlockBytes * nBlock,
                        nBlockBytes);
    }
    m_tail.assign(file.begin() + static_cast<std::ptrdiff_t>(kSlotBytes * nSlots), file.end());
    m_source.Close();
    m_bBlank = false;
    m_bSumKnown = false;
    m_block = std::move(block);
    m_nSlots = nSlots;
    m_nRoom = nRoom;
}

void CPlayerHistoryImage::Grow(size_t nSlots)
{
    // While the source is open m_block is empty, so the records have to be brought in before they
    // can be copied or extended.
    if (m_source.IsOpen())
        BringIn();
    // With room for 1250, growing from 1000 to 1200 slots moves nothing, as the bytes past the
    // used slots are already zero; 1300 slots need a new layout with room for 1625.
    if (nSlots > m_nRoom) {
        // Out of room: laid out again with room for as many more.
        const size_t nRoom = RoomFor(nSlots);
        plat::ZeroedBlock block = MakeLayout(nRoom, m_nSlots);
        if (m_nSlots > 0) {
            std::memcpy(block.data(), m_block.data(), 2 * m_nSlots);
            for (size_t nBlock = 0; nBlock < kWeeks; ++nBlock)
                std::memcpy(block.data() + BlockStart(nRoom, nBlock), m_block.data() + BlockStart(m_nRoom, nBlock),
                            kRecordBytes * m_nSlots);
        }
        m_block = std::move(block);
        m_nRoom = nRoom;
    }
    m_nSlots = nSlots;
    m_bChanged = true;
    // More slots change the file's size and shift its blocks, so the old sum no longer fits. The
    // blank flag may stay, since the added slots are zero.
    m_bSumKnown = false;
}
