/*
 * Moves little-endian fields between memory and a file, a byte vector, a source or a sink. The
 * inline calls of the header serve what lies between a cursor and an end pointer; the functions
 * here take over when that span is too short, which is the normal case for a plain stream, whose
 * pointers are null. A windowed reader then refills its buffer, and a staged writer empties its
 * block. Failure is sticky on both sides, so callers can test it once after a whole record.
 */
#include "common/CBinaryFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

// The length is measured once, by seeking to the end and back, so the stream must be seekable and
// bytes appended later are not counted.
CBinaryReader::CBinaryReader(FILE* pFile) : m_pFile(pFile)
{
    if (!m_pFile) {
        Fail();
        return;
    }
    const long nHere = std::ftell(m_pFile);
    if (nHere < 0 || std::fseek(m_pFile, 0, SEEK_END) != 0) {
        Fail();
        return;
    }
    const long nEnd = std::ftell(m_pFile);
    std::fseek(m_pFile, nHere, SEEK_SET);
    // A position already beyond the end leaves nothing to read rather than a negative count.
    m_nRemaining = nEnd > nHere ? nEnd - nHere : 0;
}

CBinaryReader::CBinaryReader(const uint8_t* pData, size_t nBytes)
    : m_pData(pData), m_pCursor(pData), m_pEnd(pData ? pData + nBytes : pData), m_bMemory(true)
{
    // A null pointer with zero bytes is a valid empty span, as an empty vector may give one.
    if (!m_pData && nBytes != 0)
        Fail();
}

CBinaryReader::CBinaryReader(uint64_t nBytes, Source source, size_t nWindowBytes)
    : m_nRemaining(static_cast<int64_t>(nBytes)), m_source(std::move(source)), m_bMemory(true)
{
    // At least one byte: TakeThroughWindow asks for no more than the window holds, so with an
    // empty window it would loop without moving on.
    m_window.resize(nWindowBytes == 0 ? 1 : nWindowBytes);
    m_pData = m_pCursor = m_pEnd = m_window.data();
    if (!m_source)
        Fail();
}

bool CBinaryReader::Refill(size_t nBytes)
{
    if (m_bFailed)
        return false;
    const size_t nHeld = static_cast<size_t>(m_pEnd - m_pCursor);
    if (nHeld >= nBytes)
        return true;
    // Checked before the window is touched: a request larger than what is held plus what the
    // source still owes cannot be met.
    if (!m_source || static_cast<int64_t>(nBytes - nHeld) > m_nRemaining) {
        Fail();
        return false;
    }
    // What is unread moves to the front; a look further ahead than the
    // window reaches widens it.
    m_nConsumed += m_pCursor - m_pData;
    // The move comes before the resize, which may reallocate and leave m_pCursor pointing into the
    // old buffer. The ranges can overlap, hence memmove.
    std::memmove(m_window.data(), m_pCursor, nHeld);
    if (nBytes > m_window.size())
        m_window.resize(nBytes);
    uint8_t* pWindow = m_window.data();
    m_pData = m_pCursor = pWindow;
    m_pEnd = pWindow + nHeld;
    while (static_cast<size_t>(m_pEnd - m_pCursor) < nBytes) {
        const size_t nFilled = static_cast<size_t>(m_pEnd - pWindow);
        // Asks for all the free room, not just the missing bytes, so that small fields seldom
        // reach the source. With a window of 8 and 3 bytes unread, Refill(5) asks for up to 5, not
        // 2.
        const size_t nWanted = std::min(m_window.size() - nFilled, static_cast<size_t>(m_nRemaining));
        size_t nRead = 0;
        // A source that gives nothing would keep this loop running, and one that claims more than
        // it was asked for would push m_pEnd past the window.
        if (!m_source(pWindow + nFilled, nWanted, nRead) || nRead == 0 || nRead > nWanted) {
            Fail();
            return false;
        }
        // Both change together, so Remaining() stays the same across a refill.
        m_pEnd += nRead;
        m_nRemaining -= static_cast<int64_t>(nRead);
    }
    return true;
}

bool CBinaryReader::TakeThroughWindow(uint8_t* pDest, size_t nBytes)
{
    // A run longer than the window is taken a window at a time.
    while (nBytes > 0) {
        // Refills only when the window is empty and never for more than its size, so a long run
        // does not widen it.
        if (m_pCursor == m_pEnd && !Refill(std::min(nBytes, m_window.size())))
            return false;
        const size_t nTaken = std::min(nBytes, static_cast<size_t>(m_pEnd - m_pCursor));
        if (pDest) {
            std::memcpy(pDest, m_pCursor, nTaken);
            pDest += nTaken;
        }
        m_pCursor += nTaken;
        nBytes -= nTaken;
    }
    return true;
}

// Delivers the whole run or fills pDest with zeros; the integer reads below rely on this to yield
// 0 after a failure. Zero-length reads also come here, since TakeFromMemory returns null for them.
bool CBinaryReader::ReadBytesSlowly(void* pDest, size_t nBytes)
{
    if (m_bFailed || static_cast<int64_t>(nBytes) > Remaining()) {
        Fail();
        std::memset(pDest, 0, nBytes);
        return false;
    }
    if (m_source) {
        if (TakeThroughWindow(static_cast<uint8_t*>(pDest), nBytes))
            return true;
        std::memset(pDest, 0, nBytes);
        return false;
    }
    if (m_bMemory) {
        if (nBytes)
            std::memcpy(pDest, m_pCursor, nBytes);
        m_pCursor += nBytes;
        return true;
    }
    if (nBytes && (!m_pFile || std::fread(pDest, 1, nBytes, m_pFile) != nBytes)) {
        Fail();
        std::memset(pDest, 0, nBytes);
        return false;
    }
    m_nRemaining -= static_cast<int64_t>(nBytes);
    m_nConsumed += static_cast<int64_t>(nBytes);
    return true;
}

bool CBinaryReader::SkipSlowly(size_t nBytes)
{
    // The length is compared first because fseek can move past the end of a file without reporting
    // an error.
    if (m_bFailed || static_cast<int64_t>(nBytes) > Remaining() ||
        (!m_bMemory && (!m_pFile || std::fseek(m_pFile, static_cast<long>(nBytes), SEEK_CUR) != 0))) {
        Fail();
        return false;
    }
    // A source only runs forward, so skipped bytes are still fetched and then dropped.
    if (m_source)
        return TakeThroughWindow(nullptr, nBytes);
    if (m_bMemory) {
        m_pCursor += nBytes;
        return true;
    }
    m_nRemaining -= static_cast<int64_t>(nBytes);
    m_nConsumed += static_cast<int64_t>(nBytes);
    return true;
}

// Unlike a read, a failed look ahead does not clear pDest, so its contents count only when the
// result is true.
bool CBinaryReader::PeekSlowly(size_t nOffset, void* pDest, size_t nBytes)
{
    if (m_bFailed || static_cast<uint64_t>(Remaining()) < static_cast<uint64_t>(nOffset) + nBytes) {
        Fail();
        return false;
    }
    if (m_source && !Refill(nOffset + nBytes))
        return false;
    if (m_bMemory) {
        std::memcpy(pDest, m_pCursor + nOffset, nBytes);
        return true;
    }
    const long nHere = std::ftell(m_pFile);
    const bool bRead = nHere >= 0 && std::fseek(m_pFile, static_cast<long>(nOffset), SEEK_CUR) == 0 &&
                       std::fread(pDest, 1, nBytes, m_pFile) == nBytes;
    // The seek back is tried even after a short read, because bRead is tested last; the position
    // then still agrees with m_nRemaining.
    if (nHere < 0 || std::fseek(m_pFile, nHere, SEEK_SET) != 0 || !bRead) {
        Fail();
        return false;
    }
    return true;
}

bool CBinaryReader::ReadU8Slowly(uint8_t& v) { return ReadBytes(&v, 1); }

bool CBinaryReader::ReadU16Slowly(uint16_t& v)
{
    uint8_t b[2];
    const bool ok = ReadBytes(b, 2);
    // The bytes 2C 01 give 0x012C, which is 300.
    v = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return ok;
}

bool CBinaryReader::ReadU32Slowly(uint32_t& v)
{
    uint8_t b[4];
    const bool ok = ReadBytes(b, 4);
    v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
        (static_cast<uint32_t>(b[3]) << 24);
    return ok;
}

bool CBinaryReader::ReadFloat(float& v)
{
    uint32_t u;
    const bool ok = ReadU32(u);
    std::memcpy(&v, &u, sizeof v);
    return ok;
}

bool CBinaryReader::CheckCount(uint64_t nCount, uint64_t nMinBytesEach)
{
    if (m_bFailed || nCount * nMinBytesEach > static_cast<uint64_t>(Remaining())) {
        Fail();
        return false;
    }
    return true;
}

namespace {
constexpr size_t kStageBytes = 64 * 1024;
}

CBinaryWriter::CBinaryWriter(std::vector<uint8_t>& bytes, Staged) : m_pBytes(&bytes), m_stage(kStageBytes)
{
    // The block keeps its size for the writer's life, so these pointers into it stay valid.
    m_pStageCursor = m_stage.data();
    m_pStageEnd = m_stage.data() + m_stage.size();
}

CBinaryWriter::CBinaryWriter(Sink sink) : m_sink(std::move(sink)), m_stage(kStageBytes)
{
    m_pStageCursor = m_stage.data();
    m_pStageEnd = m_stage.data() + m_stage.size();
    if (!m_sink)
        m_bFailed = true;
}

// Writes that fit the block return true without asking the sink, so a refusal shows only here.
// Call Flush() before the last test of Failed(); a failure in the destructor's flush can no longer
// be seen.
void CBinaryWriter::Flush()
{
    if (m_stage.empty() || m_pStageCursor == m_stage.data())
        return;
    const size_t nStaged = static_cast<size_t>(m_pStageCursor - m_stage.data());
    // The block counts as empty even if the sink then refuses it; those bytes are not offered
    // again.
    m_pStageCursor = m_stage.data();
    if (m_sink) {
        if (!m_bFailed && !m_sink(m_stage.data(), nStaged))
            m_bFailed = true;
        return;
    }
    m_pBytes->insert(m_pBytes->end(), m_stage.data(), m_stage.data() + nStaged);
}

bool CBinaryWriter::WriteBytesUnstaged(const void* pSource, size_t nBytes)
{
    if (m_bFailed)
        return false;
    if (nBytes == 0)
        return true;
    if (m_pBytes || m_sink) {
        const auto* pBytes = static_cast<const uint8_t*>(pSource);
        if (!m_stage.empty()) {
            // What is staged goes out first, so that the bytes keep their order whether this run
            // is then staged or passed on directly. With 536 bytes free, a run of 1000 flushes and
            // is staged; one of 100000 flushes and bypasses the block.
            if (static_cast<size_t>(m_pStageEnd - m_pStageCursor) < nBytes)
                Flush();
            if (nBytes <= m_stage.size()) {
                std::memcpy(m_pStageCursor, pBytes, nBytes);
                m_pStageCursor += nBytes;
                return !m_bFailed;
            }
        }
        if (m_sink) {
            // After a failed flush the sink is not called again, which would leave a gap in its
            // data.
            m_bFailed = m_bFailed || !m_sink(pBytes, nBytes);
            return !m_bFailed;
        }
        m_pBytes->insert(m_pBytes->end(), pBytes, pBytes + nBytes);
        return true;
    }
    if (!m_pFile || (nBytes && std::fwrite(pSource, 1, nBytes, m_pFile) != nBytes)) {
        m_bFailed = true;
        return false;
    }
    return true;
}

bool CBinaryWriter::WriteFloat(float v)
{
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return WriteU32(u);
}

bool CBinaryWriter::WriteZerosUnstaged(size_t nBytes)
{
    if (m_pBytes && !m_bFailed) {
        if (!m_stage.empty() && static_cast<size_t>(m_pStageEnd - m_pStageCursor) >= nBytes) {
            std::memset(m_pStageCursor, 0, nBytes);
            m_pStageCursor += nBytes;
            return true;
        }
        // Staged bytes must be in the vector before it grows, or the zeros would land ahead of
        // them.
        Flush();
        m_pBytes->resize(m_pBytes->size() + nBytes, 0);
        return true;
    }
    static const uint8_t kZeros[256] = {};
    // Sinks and streams get the zeros in pieces: 600 bytes go as 256, 256 and 88.
    while (nBytes > 0) {
        const size_t n = nBytes < sizeof kZeros ? nBytes : sizeof kZeros;
        if (!WriteBytes(kZeros, n))
            return false;
        nBytes -= n;
    }
    return true;
}
