#include "platform/SparseFileWriter.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

const uint8_t* zeroBlock()
{
    static const uint8_t s_zeros[SparseFileWriter::kBlockBytes] = {};
    return s_zeros;
}

bool isZeroBlock(const uint8_t* p) { return std::memcmp(p, zeroBlock(), SparseFileWriter::kBlockBytes) == 0; }

}  // namespace

bool SparseFileWriter::writeZeros(uint64_t nBytes)
{
    for (uint64_t nLeft = nBytes; nLeft > 0;) {
        const size_t nRun = static_cast<size_t>(std::min<uint64_t>(nLeft, kBlockBytes));
        if (std::fwrite(zeroBlock(), 1, nRun, m_pFile) != nRun)
            return false;
        nLeft -= nRun;
    }
    return true;
}

bool SparseFileWriter::skipHole()
{
    // A stream that cannot seek (a pipe) is given the zeros themselves.
    if (m_nHole > 0 && ::fseeko(m_pFile, static_cast<off_t>(m_nHole), SEEK_CUR) != 0 && !writeZeros(m_nHole))
        return false;
    m_nHole = 0;
    return true;
}

bool SparseFileWriter::write(const void* pData, size_t nBytes)
{
    const auto* p = static_cast<const uint8_t*>(pData);
    while (nBytes > 0 && !m_bFailed) {
        const size_t nToBoundary = kBlockBytes - static_cast<size_t>(m_nOffset % kBlockBytes);
        if (nToBoundary == kBlockBytes && nBytes >= kBlockBytes && isZeroBlock(p)) {
            m_nHole += kBlockBytes;
            m_nOffset += kBlockBytes;
            p += kBlockBytes;
            nBytes -= kBlockBytes;
            continue;
        }
        // The bytes up to the next boundary, then every whole block that is
        // not all zeros, go out in one write.
        size_t nData = std::min(nBytes, nToBoundary);
        while (nBytes - nData >= kBlockBytes && !isZeroBlock(p + nData))
            nData += kBlockBytes;
        if (nBytes - nData < kBlockBytes)
            nData = nBytes;
        if (!skipHole() || std::fwrite(p, 1, nData, m_pFile) != nData)
            m_bFailed = true;
        m_nOffset += nData;
        p += nData;
        nBytes -= nData;
    }
    return !m_bFailed;
}

bool SparseFileWriter::finish()
{
    if (m_bFailed)
        return false;
    if (m_nHole > 0) {
        // A hole at the end is made part of the file by its length; a stream
        // whose length cannot be set is given the zeros themselves.
        const bool bSized = std::fflush(m_pFile) == 0 &&
                            ::ftruncate(::fileno(m_pFile), static_cast<off_t>(m_nOffset)) == 0 &&
                            ::fseeko(m_pFile, 0, SEEK_END) == 0;
        if (!bSized && !writeZeros(m_nHole))
            m_bFailed = true;
        m_nHole = 0;
    }
    return !m_bFailed;
}

}  // namespace plat
