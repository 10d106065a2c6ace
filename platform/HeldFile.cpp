/*
 * Keeps a descriptor of its own on an open file, with a stamp of its length and times, so that
 * later reads and copies can tell whether the file is still as it was. Copies go through
 * ForEachDataStretch, which finds the parts that hold data and skips the holes. The stretches
 * found are kept in m_map and used again while the stamp matches.
 */
#include "platform/HeldFile.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

HeldFile::HeldFile(FILE* pStream)
{
    const int nFd = pStream ? ::fileno(pStream) : -1;
    // A duplicate lets the caller close its stream without closing this one, and close-on-exec
    // keeps it from programs started later.
    if (nFd >= 0)
        m_nFd = ::fcntl(nFd, F_DUPFD_CLOEXEC, 0);
    // Without a stamp no later change could be noticed, so the object becomes empty.
    if (m_nFd >= 0 && !TakeStamp(m_stamp))
        Close();
}

HeldFile::~HeldFile()
{
    Close();
}

HeldFile::HeldFile(HeldFile&& other) noexcept
    : m_nFd(std::exchange(other.m_nFd, -1)), m_stamp(other.m_stamp), m_map(std::exchange(other.m_map, Map{}))
{
}

HeldFile& HeldFile::operator=(HeldFile&& other) noexcept
{
    if (this != &other) {
        Close();
        m_nFd = std::exchange(other.m_nFd, -1);
        m_stamp = other.m_stamp;
        m_map = std::exchange(other.m_map, Map{});
    }
    return *this;
}

// The change time is compared too, since a program can set the written time back but doing so
// moves the change time.
bool HeldFile::Stamp::operator==(const Stamp& other) const
{
    return nLength == other.nLength && nWrittenSeconds == other.nWrittenSeconds &&
           nWrittenNanoseconds == other.nWrittenNanoseconds && nChangedSeconds == other.nChangedSeconds &&
           nChangedNanoseconds == other.nChangedNanoseconds;
}

bool HeldFile::TakeStamp(Stamp& stamp) const
{
    struct stat info {};
    // Asks the open file and not a path, so another file put under the same name is not mistaken
    // for it.
    if (::fstat(m_nFd, &info) != 0)
        return false;
    stamp.nLength = static_cast<uint64_t>(info.st_size);
    stamp.nWrittenSeconds = info.st_mtim.tv_sec;
    stamp.nWrittenNanoseconds = info.st_mtim.tv_nsec;
    stamp.nChangedSeconds = info.st_ctim.tv_sec;
    stamp.nChangedNanoseconds = info.st_ctim.tv_nsec;
    return true;
}

bool HeldFile::IsUnchanged() const
{
    Stamp now;
    return m_nFd >= 0 && TakeStamp(now) && now == m_stamp;
}

bool HeldFile::ForEachDataStretch(uint64_t nOffset, uint64_t nBytes,
                                  const std::function<bool(uint64_t, uint64_t)>& fn) const
{
    Stamp now;
    const uint64_t nEnd = nOffset + nBytes;
    if (m_nFd < 0 || !TakeStamp(now) || now.nLength < nEnd)
        return false;
    // Holes come and go only by writes, which move the stamp: while it is
    // the held one, the stretches found before still stand.
    const bool bAsHeld = now == m_stamp;
    if (bAsHeld && m_map.bWhole && m_map.nOffset == nOffset && m_map.nBytes == nBytes) {
        for (const auto& [nStart, nStop] : m_map.stretches)
            if (!fn(nStart, nStop))
                return false;
        return true;
    }
    // Starts with bWhole false, so a walk that stops early is never replayed as complete.
    m_map = Map{nOffset, nBytes, false, {}};
    // The system's look for data and for holes each answers a whole stretch.
    for (uint64_t nAt = nOffset; nAt < nEnd;) {
        // For offset 4096 and 8192 bytes, with data up to 8192 and then a hole to 16384, fn gets
        // (4096, 8192); the next data, at 16384, lies past the end at 12288 and ends the walk.
        const off_t nData = ::lseek(m_nFd, static_cast<off_t>(nAt), SEEK_DATA);
        if (nData < 0 && errno == ENXIO)
            break;  // nothing but a hole from here to the file's end
        if (nData < 0)
            return false;
        if (static_cast<uint64_t>(nData) >= nEnd)
            break;
        const off_t nHole = ::lseek(m_nFd, nData, SEEK_HOLE);
        // Covers an error as well, and ensures that each turn moves nAt forward.
        if (nHole <= nData)
            return false;
        const uint64_t nStop = std::min(static_cast<uint64_t>(nHole), nEnd);
        if (bAsHeld)
            m_map.stretches.emplace_back(static_cast<uint64_t>(nData), nStop);
        if (!fn(static_cast<uint64_t>(nData), nStop))
            return false;
        nAt = nStop;
    }
    m_map.bWhole = bAsHeld;
    return true;
}

bool HeldFile::CopyTo(int nDestFd, uint64_t nOffset, uint64_t nBytes) const
{
    return ForEachDataStretch(nOffset, nBytes, [this, nDestFd, nOffset](uint64_t nStart, uint64_t nStop) {
        loff_t nIn = static_cast<loff_t>(nStart);
        // Byte nOffset of the source lands at 0 in the destination. Holes are not written, so the
        // destination keeps what it had there, and a hole at the end does not lengthen it.
        loff_t nOut = static_cast<loff_t>(nStart - nOffset);
        while (static_cast<uint64_t>(nIn) < nStop) {
            const ssize_t nCopied = ::copy_file_range(m_nFd, &nIn, nDestFd, &nOut,
                                                      static_cast<size_t>(nStop - static_cast<uint64_t>(nIn)), 0);
            if (nCopied < 0 && errno == EINTR)
                continue;
            // Zero means the source ended early; going on would loop forever.
            if (nCopied <= 0)
                return false;
        }
        return true;
    });
}

bool HeldFile::ReadAt(uint64_t nOffset, void* pDest, size_t nBytes) const
{
    auto* p = static_cast<uint8_t*>(pDest);
    while (nBytes > 0) {
        const ssize_t nRead = ::pread(m_nFd, p, nBytes, static_cast<off_t>(nOffset));
        if (nRead < 0 && errno == EINTR)
            continue;
        // The file ended before nBytes were read, or the read failed; pDest may already be partly
        // filled.
        if (nRead <= 0)
            return false;
        p += nRead;
        nOffset += static_cast<uint64_t>(nRead);
        nBytes -= static_cast<size_t>(nRead);
    }
    return true;
}

void HeldFile::Close()
{
    if (m_nFd >= 0)
        ::close(m_nFd);
    m_nFd = -1;
    m_map = Map{};
}

}  // namespace plat
