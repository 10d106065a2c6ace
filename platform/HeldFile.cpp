#include "platform/HeldFile.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace plat {

HeldFile::HeldFile(FILE* pStream)
{
    const int nFd = pStream ? ::fileno(pStream) : -1;
    if (nFd >= 0)
        m_nFd = ::fcntl(nFd, F_DUPFD_CLOEXEC, 0);
}

HeldFile::~HeldFile()
{
    Close();
}

HeldFile::HeldFile(HeldFile&& other) noexcept : m_nFd(std::exchange(other.m_nFd, -1)) {}

HeldFile& HeldFile::operator=(HeldFile&& other) noexcept
{
    if (this != &other) {
        Close();
        m_nFd = std::exchange(other.m_nFd, -1);
    }
    return *this;
}

bool HeldFile::ReadAt(uint64_t nOffset, void* pDest, size_t nBytes) const
{
    auto* p = static_cast<uint8_t*>(pDest);
    while (nBytes > 0) {
        const ssize_t nRead = ::pread(m_nFd, p, nBytes, static_cast<off_t>(nOffset));
        if (nRead < 0 && errno == EINTR)
            continue;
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
}

}  // namespace plat
