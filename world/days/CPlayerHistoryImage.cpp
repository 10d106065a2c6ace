#include "world/days/CPlayerHistoryImage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "common/Checksum.h"
#include "platform/Files.h"
#include "platform/SafeFile.h"

const uint8_t* CPlayerHistoryImage::ZeroRun()
{
    static const uint8_t s_zeros[kZeroRunBytes] = {};
    return s_zeros;
}

void CPlayerHistoryImage::Reset(const std::string& name, int nSlots)
{
    m_name = name;
    const size_t nCount = static_cast<size_t>(std::max(nSlots, 0));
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
        Hold(FileBytes(), GetSize() / kSlotBytes, RoomFor(nCount));
    }
    if (m_nSlots < nCount)
        Grow(nCount);
    return true;
}

bool CPlayerHistoryImage::Read(uint64_t nOffset, uint8_t* pDest, size_t nBytes) const
{
    if (nOffset > GetSize() || nBytes > GetSize() - nOffset)
        return false;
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
    m_bChanged = false;
    return true;
}

void CPlayerHistoryImage::Adopt(const std::string& name, std::vector<uint8_t> file)
{
    const size_t nSlots = file.size() / kSlotBytes;
    Hold(file, nSlots, RoomFor(nSlots));
    m_name = name;
    m_bOpen = true;
    m_bChanged = true;
}

void CPlayerHistoryImage::Adopt(const std::string& name, CPlayerHistoryImage&& image)
{
    m_block = std::move(image.m_block);
    m_tail = std::move(image.m_tail);
    m_nSlots = std::exchange(image.m_nSlots, 0);
    m_nRoom = std::exchange(image.m_nRoom, 0);
    m_bBlank = std::exchange(image.m_bBlank, false);
    m_dwSum = image.m_dwSum;
    m_bSumKnown = std::exchange(image.m_bSumKnown, false);
    image.Close();
    m_name = name;
    m_bOpen = true;
    m_bChanged = true;
}

bool CPlayerHistoryImage::ReadFrom(FILE* pFile, size_t nBytes)
{
    // The layout Adopt gives the same bytes.
    const size_t nSlots = nBytes / kSlotBytes;
    const size_t nRoom = RoomFor(nSlots);
    plat::ZeroedBlock block(kSlotBytes * nRoom);
    std::vector<uint8_t> tail(nBytes - kSlotBytes * nSlots);
    // Each part is summed as soon as it is read, while it is still in the
    // cache: a pass of its own over the whole history would fetch it again.
    uint32_t dwCrc = 0;
    const auto read = [pFile, &dwCrc](uint8_t* p, size_t n) {
        if (n > 0 && std::fread(p, 1, n, pFile) != n)
            return false;
        dwCrc = Crc32(p, n, dwCrc);
        return true;
    };
    bool bRead = read(block.data(), 2 * nSlots);
    for (size_t nBlock = 0; bRead && nBlock < kWeeks; ++nBlock)
        bRead = read(block.data() + BlockStart(nRoom, nBlock), kRecordBytes * nSlots);
    if (!bRead || !read(tail.data(), tail.size()))
        return false;
    m_block = std::move(block);
    m_tail = std::move(tail);
    m_nSlots = nSlots;
    m_nRoom = nRoom;
    m_bBlank = false;
    NoteSum(dwCrc);
    return true;
}

void CPlayerHistoryImage::Close()
{
    m_block = plat::ZeroedBlock();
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

void CPlayerHistoryImage::Hold(const std::vector<uint8_t>& file, size_t nSlots, size_t nRoom)
{
    nRoom = std::max(nRoom, nSlots);
    plat::ZeroedBlock block(kSlotBytes * nRoom);
    const size_t nBlockBytes = kRecordBytes * nSlots;
    if (nSlots > 0) {
        std::memcpy(block.data(), file.data(), 2 * nSlots);
        for (size_t nBlock = 0; nBlock < kWeeks; ++nBlock)
            std::memcpy(block.data() + BlockStart(nRoom, nBlock), file.data() + 2 * nSlots + nBlockBytes * nBlock,
                        nBlockBytes);
    }
    m_tail.assign(file.begin() + static_cast<std::ptrdiff_t>(kSlotBytes * nSlots), file.end());
    m_bBlank = false;
    m_bSumKnown = false;
    m_block = std::move(block);
    m_nSlots = nSlots;
    m_nRoom = nRoom;
}

void CPlayerHistoryImage::Grow(size_t nSlots)
{
    if (nSlots > m_nRoom) {
        // Out of room: laid out again with room for as many more.
        const size_t nRoom = RoomFor(nSlots);
        plat::ZeroedBlock block(kSlotBytes * nRoom);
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
    m_bSumKnown = false;
}
