#pragma once
// Little-endian field-by-field access to the game's binary files. Every read
// reports a short read; once a read has failed the reader stays failed, so a
// loader may read a whole record and test Failed() once at its end.
//
// Both work on an open stream or on memory: a reader over a byte span reads
// with the same checks, and a writer into a byte vector appends to it, so a
// file can be read in one piece and parsed, or built whole and written once.
// A reader can also take its bytes through a window that a source refills,
// and a writer hand its blocks to a sink, so that a large file passes
// through a little memory, read or written once.
#include <cstdint>
#include <cstdio>
#include <cstddef>
#include <cstring>
#include <functional>
#include <vector>

class CBinaryReader {
public:
    // Reads from the current position of an open stream to its end.
    explicit CBinaryReader(FILE* pFile);
    // Reads nBytes of memory from pData, which must outlive the reader.
    CBinaryReader(const uint8_t* pData, size_t nBytes);
    explicit CBinaryReader(const std::vector<uint8_t>& bytes) : CBinaryReader(bytes.data(), bytes.size()) {}
    // Fills pDest with up to nMax of the next bytes and sets nRead to how
    // many (0 only at the end); false for an error.
    using Source = std::function<bool(uint8_t* pDest, size_t nMax, size_t& nRead)>;
    static constexpr size_t DEFAULT_WINDOW_BYTES = size_t{64} << 10;
    // Reads exactly nBytes from the source through a window of nWindowBytes
    // (widened for a longer look ahead); a source that ends sooner, or fails,
    // fails the reader. The source is never asked for more than nBytes.
    CBinaryReader(uint64_t nBytes, Source source, size_t nWindowBytes = DEFAULT_WINDOW_BYTES);
    CBinaryReader(CBinaryReader&&) = default;
    CBinaryReader(const CBinaryReader&) = delete;
    CBinaryReader& operator=(const CBinaryReader&) = delete;

    [[gnu::always_inline]] bool ReadU8(uint8_t& v)
    {
        const uint8_t* p = TakeFromMemory(1);
        if (!p)
            return ReadU8Slowly(v);
        v = p[0];
        return true;
    }
    bool ReadI8(int8_t& v)
    {
        uint8_t u;
        const bool ok = ReadU8(u);
        v = static_cast<int8_t>(u);
        return ok;
    }
    [[gnu::always_inline]] bool ReadU16(uint16_t& v)
    {
        const uint8_t* p = TakeFromMemory(2);
        if (!p)
            return ReadU16Slowly(v);
        v = static_cast<uint16_t>(p[0] | (p[1] << 8));
        return true;
    }
    bool ReadI16(int16_t& v)
    {
        uint16_t u;
        const bool ok = ReadU16(u);
        v = static_cast<int16_t>(u);
        return ok;
    }
    [[gnu::always_inline]] bool ReadU32(uint32_t& v)
    {
        const uint8_t* p = TakeFromMemory(4);
        if (!p)
            return ReadU32Slowly(v);
        v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
            (static_cast<uint32_t>(p[3]) << 24);
        return true;
    }
    bool ReadI32(int32_t& v)
    {
        uint32_t u;
        const bool ok = ReadU32(u);
        v = static_cast<int32_t>(u);
        return ok;
    }
    bool ReadFloat(float& v);
    [[gnu::always_inline]] bool ReadBytes(void* pDest, size_t nBytes)
    {
        const uint8_t* p = TakeFromMemory(nBytes);
        if (!p)
            return ReadBytesSlowly(pDest, nBytes);
        std::memcpy(pDest, p, nBytes);
        return true;
    }
    [[gnu::always_inline]] bool Skip(size_t nBytes) { return TakeFromMemory(nBytes) || SkipSlowly(nBytes); }
    // Copies nBytes found nOffset bytes ahead without moving on; fails the
    // reader when they lie beyond the end. Records are looked at before
    // they are read, so what memory holds is copied in place.
    [[gnu::always_inline]] bool Peek(size_t nOffset, void* pDest, size_t nBytes)
    {
        if (m_bFailed || static_cast<size_t>(m_pEnd - m_pCursor) < nOffset + nBytes)
            return PeekSlowly(nOffset, pDest, nBytes);
        std::memcpy(pDest, m_pCursor + nOffset, nBytes);
        return true;
    }

    // The writer's names for the same fields, so that one list of a record's
    // fields, in a template over the stream, serves both directions.
    bool Field(uint8_t& v) { return ReadU8(v); }
    bool Field(int8_t& v) { return ReadI8(v); }
    bool Field(uint16_t& v) { return ReadU16(v); }
    bool Field(int16_t& v) { return ReadI16(v); }
    bool Field(uint32_t& v) { return ReadU32(v); }
    bool Field(int32_t& v) { return ReadI32(v); }
    bool Bytes(void* pDest, size_t nBytes) { return ReadBytes(pDest, nBytes); }
    bool Pad(size_t nBytes) { return Skip(nBytes); }

    bool Failed() const { return m_bFailed; }
    // Marks the stream as failed, for a value that was read but is out of
    // range. Nothing is left to take from memory, so that the reads in place
    // need not ask whether the reader failed.
    void Fail()
    {
        m_bFailed = true;
        m_pEnd = m_pCursor;
    }
    // Bytes between the current position and the end of the stream.
    int64_t Remaining() const { return m_bMemory ? m_pEnd - m_pCursor + m_nRemaining : m_nRemaining; }
    // Bytes read or skipped since the reader was made.
    int64_t Consumed() const { return m_bMemory ? m_pCursor - m_pData + m_nConsumed : m_nConsumed; }
    // True when nCount records of at least nMinBytesEach bytes can still follow;
    // otherwise the reader fails. Guards every count read from a file.
    bool CheckCount(uint64_t nCount, uint64_t nMinBytesEach);
    // The stream read, or null for a reader over memory.
    FILE* GetFile() const { return m_pFile; }

private:
    // The next nBytes of a reader over memory, moved past; null for a
    // stream, a failed reader (which holds nothing more), none or too few
    // bytes (the slow reads then decide).
    [[gnu::always_inline]] const uint8_t* TakeFromMemory(size_t nBytes)
    {
        if (nBytes == 0 || static_cast<size_t>(m_pEnd - m_pCursor) < nBytes)
            return nullptr;
        const uint8_t* p = m_pCursor;
        m_pCursor += nBytes;
        return p;
    }
    bool ReadBytesSlowly(void* pDest, size_t nBytes);
    bool PeekSlowly(size_t nOffset, void* pDest, size_t nBytes);
    bool SkipSlowly(size_t nBytes);
    bool ReadU8Slowly(uint8_t& v);
    bool ReadU16Slowly(uint16_t& v);
    bool ReadU32Slowly(uint32_t& v);
    // Makes the window hold at least nBytes from the cursor on, keeping
    // what it holds unread; false (the reader failed) when the source
    // cannot give them.
    bool Refill(size_t nBytes);
    // The next nBytes through the window, copied to pDest unless it is null.
    bool TakeThroughWindow(uint8_t* pDest, size_t nBytes);

    FILE* m_pFile = nullptr;
    // Over memory: the span and the next byte (a stream leaves all three null).
    // Through a window they are the window's bytes, taken from the source.
    const uint8_t* m_pData = nullptr;
    const uint8_t* m_pCursor = nullptr;
    const uint8_t* m_pEnd = nullptr;
    // Over a stream: what is left and what was taken. Through a window: what
    // the source has still to give and what went through the window before
    // its first byte.
    int64_t m_nRemaining = 0;
    int64_t m_nConsumed = 0;
    Source m_source;
    std::vector<uint8_t> m_window;
    bool m_bMemory = false;
    bool m_bFailed = false;
};

class CBinaryWriter {
public:
    explicit CBinaryWriter(FILE* pFile) : m_pFile(pFile) {}
    // Appends to the vector, which must outlive the writer; every write is
    // in the vector at once.
    explicit CBinaryWriter(std::vector<uint8_t>& bytes) : m_pBytes(&bytes) {}
    // Appends to the vector through a block of the writer's own, for a
    // whole file built from many small fields: the vector holds what was
    // written only after Flush() or the writer's end.
    enum class Staged { Yes };
    CBinaryWriter(std::vector<uint8_t>& bytes, Staged);
    // Hands what is written to the sink a staging block at a time (and a
    // run longer than the block at once), in order; false from the sink
    // fails the writer. The sink has everything after Flush() or the end.
    using Sink = std::function<bool(const uint8_t* pData, size_t nBytes)>;
    explicit CBinaryWriter(Sink sink);
    ~CBinaryWriter() { Flush(); }
    CBinaryWriter(const CBinaryWriter&) = delete;
    CBinaryWriter& operator=(const CBinaryWriter&) = delete;

    bool WriteU8(uint8_t v) { return WriteSmall<1>(v); }
    bool WriteI8(int8_t v) { return WriteU8(static_cast<uint8_t>(v)); }
    bool WriteU16(uint16_t v) { return WriteSmall<2>(v); }
    bool WriteI16(int16_t v) { return WriteU16(static_cast<uint16_t>(v)); }
    bool WriteU32(uint32_t v) { return WriteSmall<4>(v); }
    bool WriteI32(int32_t v) { return WriteU32(static_cast<uint32_t>(v)); }
    bool WriteFloat(float v);
    // A run that fits the staging block is copied in place, like the small
    // fields: records hold many short runs of bytes and of zeros.
    [[gnu::always_inline]] bool WriteBytes(const void* pSource, size_t nBytes)
    {
        if (nBytes != 0 && static_cast<size_t>(m_pStageEnd - m_pStageCursor) >= nBytes) {
            std::memcpy(m_pStageCursor, pSource, nBytes);
            m_pStageCursor += nBytes;
            return true;
        }
        return WriteBytesUnstaged(pSource, nBytes);
    }
    [[gnu::always_inline]] bool WriteZeros(size_t nBytes)
    {
        if (nBytes != 0 && static_cast<size_t>(m_pStageEnd - m_pStageCursor) >= nBytes) {
            std::memset(m_pStageCursor, 0, nBytes);
            m_pStageCursor += nBytes;
            return true;
        }
        return WriteZerosUnstaged(nBytes);
    }

    // The reader's names for the same fields: Pad writes zeros.
    bool Field(uint8_t v) { return WriteU8(v); }
    bool Field(int8_t v) { return WriteI8(v); }
    bool Field(uint16_t v) { return WriteU16(v); }
    bool Field(int16_t v) { return WriteI16(v); }
    bool Field(uint32_t v) { return WriteU32(v); }
    bool Field(int32_t v) { return WriteI32(v); }
    bool Bytes(const void* pSource, size_t nBytes) { return WriteBytes(pSource, nBytes); }
    bool Pad(size_t nBytes) { return WriteZeros(nBytes); }

    // Moves the staged bytes into the vector (nothing to do otherwise).
    void Flush();

    bool Failed() const { return m_bFailed; }
    // The stream written, or null for a writer into memory.
    FILE* GetFile() const { return m_pFile; }

private:
    // The low N bytes of v, least significant first: into the staging
    // block while it has room or onto the end of an unstaged vector, else
    // through WriteBytes.
    // The staged case is written in place at every call (a file of many
    // small fields makes millions of them); the others go out of line.
    template <size_t N>
    [[gnu::always_inline]] bool WriteSmall(uint32_t v)
    {
        if (static_cast<size_t>(m_pStageEnd - m_pStageCursor) >= N) {
            for (size_t i = 0; i < N; ++i)
                m_pStageCursor[i] = static_cast<uint8_t>(v >> (8 * i));
            m_pStageCursor += N;
            return true;
        }
        return WriteSmallUnstaged<N>(v);
    }
    template <size_t N>
    [[gnu::noinline]] bool WriteSmallUnstaged(uint32_t v)
    {
        uint8_t aby[N];
        for (size_t i = 0; i < N; ++i)
            aby[i] = static_cast<uint8_t>(v >> (8 * i));
        // A writer straight into a vector (the match records are written
        // field by field) appends the few bytes where they go.
        if (m_pBytes && m_stage.empty() && !m_bFailed) {
            for (size_t i = 0; i < N; ++i)
                m_pBytes->push_back(aby[i]);
            return true;
        }
        return WriteBytes(aby, N);
    }

    bool WriteBytesUnstaged(const void* pSource, size_t nBytes);
    bool WriteZerosUnstaged(size_t nBytes);

    FILE* m_pFile = nullptr;
    std::vector<uint8_t>* m_pBytes = nullptr;
    Sink m_sink;
    // The staging block of a staged writer (all null otherwise).
    std::vector<uint8_t> m_stage;
    uint8_t* m_pStageCursor = nullptr;
    uint8_t* m_pStageEnd = nullptr;
    bool m_bFailed = false;
};
