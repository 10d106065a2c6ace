#include "world/root/CWorkingFileImage.h"

#include <algorithm>
#include <cstdio>

#include "platform/Files.h"
#include "platform/SafeFile.h"
#include "platform/ZeroedBlock.h"

void CWorkingFileImage::Reset(const std::string& name, size_t nBytes, size_t nRoom)
{
    m_name = name;
    m_bytes.clear();
    m_bytes.reserve(nRoom);
    m_bytes.assign(nBytes, 0);
    m_bOpen = true;
    m_bChanged = true;
}

bool CWorkingFileImage::Open(const std::string& name, size_t nBytes)
{
    if (m_bOpen && m_name == name) {
        if (m_bytes.size() >= nBytes)
            return true;
    }
    else {
        m_name = name;
        m_bOpen = true;
        m_bChanged = false;
        if (plat::readWholeFile(name, m_bytes) && m_bytes.size() >= nBytes)
            return true;
    }
    m_bytes.assign(nBytes, 0);
    m_bChanged = true;
    return false;
}

bool CWorkingFileImage::Flush()
{
    if (!m_bOpen || !m_bChanged)
        return true;
    // Replaced only once the new file is whole.
    if (!plat::writeWholeFile(m_name, m_bytes.data(), m_bytes.size()))
        return false;
    m_bChanged = false;
    return true;
}

void CWorkingFileImage::Close()
{
    m_bytes.clear();
    m_bytes.shrink_to_fit();
    m_bOpen = false;
    m_bChanged = false;
}

bool CWorkingFileAppends::Flush(const std::string& name)
{
    if (!m_bTouched && m_bytes.empty())
        return true;
    FILE* pFile = plat::openFile(name, "ab");
    if (!pFile)
        return false;
    // A file only touched is opened and closed: an empty vector has no data
    // to hand to the write.
    bool bWritten = m_bytes.empty() || std::fwrite(m_bytes.data(), 1, m_bytes.size(), pFile) == m_bytes.size();
    if (std::fclose(pFile) != 0)
        bWritten = false;
    if (bWritten)
        Discard();
    return bWritten;
}

void CWorkingFileAppends::TakeRoom()
{
    m_bytes.reserve(m_nRoom);
}

void CWorkingFileAppends::BackAhead()
{
    // The room is written a record at a time over the season: it is backed a
    // piece ahead in one call rather than a fault a page, and no further, as
    // most countries fill only a part of it.
    if (m_bytes.data() != m_pBacked) {
        m_pBacked = m_bytes.data();
        m_nBacked = m_bytes.size();
    }
    const size_t nEnd = std::min(m_bytes.capacity(), m_bytes.size() + 2 * kBackedAhead);
    if (nEnd > m_nBacked) {
        plat::prefaultPages(m_bytes.data() + m_nBacked, nEnd - m_nBacked);
        m_nBacked = nEnd;
    }
}

void CWorkingFileAppends::Discard()
{
    m_bytes.clear();
    m_bTouched = false;
}
