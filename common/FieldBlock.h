#pragma once
// The fields of a fixed-size part of a record, decoded from or encoded into
// bytes whose length was checked once for the whole part: a world of a
// million small fields then pays one bounds check a part rather than one a
// field. Little-endian, like every file of the game. A part whose fields do
// not come to exactly its size is a fault of the code, caught by assertions.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

class CFieldBlockReader {
public:
    CFieldBlockReader(const uint8_t* pBytes, size_t nBytes) : m_pCursor(pBytes), m_pEnd(pBytes + nBytes) {}
    ~CFieldBlockReader() { assert(m_pCursor == m_pEnd); }
    CFieldBlockReader(const CFieldBlockReader&) = delete;
    CFieldBlockReader& operator=(const CFieldBlockReader&) = delete;

    uint8_t U8() { return *Take(1); }
    uint16_t U16()
    {
        const uint8_t* p = Take(2);
        return static_cast<uint16_t>(p[0] | (p[1] << 8));
    }
    uint32_t U32()
    {
        const uint8_t* p = Take(4);
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
               (static_cast<uint32_t>(p[3]) << 24);
    }
    void Bytes(void* pDest, size_t nBytes) { std::memcpy(pDest, Take(nBytes), nBytes); }
    void Skip(size_t nBytes) { Take(nBytes); }
    // The names CBinaryReader and CBinaryWriter answer to, so that one field
    // list serves a block and a stream, reading and writing.
    void Field(uint8_t& v) { v = U8(); }
    void Field(int8_t& v) { v = static_cast<int8_t>(U8()); }
    void Field(uint16_t& v) { v = U16(); }
    void Field(int16_t& v) { v = static_cast<int16_t>(U16()); }
    void Field(uint32_t& v) { v = U32(); }
    void Field(int32_t& v) { v = static_cast<int32_t>(U32()); }
    void Pad(size_t nBytes) { Skip(nBytes); }

private:
    const uint8_t* Take(size_t nBytes)
    {
        assert(nBytes <= static_cast<size_t>(m_pEnd - m_pCursor));
        const uint8_t* p = m_pCursor;
        m_pCursor += nBytes;
        return p;
    }

    const uint8_t* m_pCursor;
    const uint8_t* m_pEnd;
};

class CFieldBlockWriter {
public:
    CFieldBlockWriter(uint8_t* pBytes, size_t nBytes) : m_pCursor(pBytes), m_pEnd(pBytes + nBytes) {}
    ~CFieldBlockWriter() { assert(m_pCursor == m_pEnd); }
    CFieldBlockWriter(const CFieldBlockWriter&) = delete;
    CFieldBlockWriter& operator=(const CFieldBlockWriter&) = delete;

    void U8(uint8_t v) { *Take(1) = v; }
    void U16(uint16_t v)
    {
        uint8_t* p = Take(2);
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
    }
    void U32(uint32_t v)
    {
        uint8_t* p = Take(4);
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
    void Bytes(const void* pSource, size_t nBytes) { std::memcpy(Take(nBytes), pSource, nBytes); }
    void Zeros(size_t nBytes) { std::memset(Take(nBytes), 0, nBytes); }
    // The reader's names for the same fields.
    void Field(uint8_t v) { U8(v); }
    void Field(int8_t v) { U8(static_cast<uint8_t>(v)); }
    void Field(uint16_t v) { U16(v); }
    void Field(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void Field(uint32_t v) { U32(v); }
    void Field(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void Pad(size_t nBytes) { Zeros(nBytes); }

private:
    uint8_t* Take(size_t nBytes)
    {
        assert(nBytes <= static_cast<size_t>(m_pEnd - m_pCursor));
        uint8_t* p = m_pCursor;
        m_pCursor += nBytes;
        return p;
    }

    uint8_t* m_pCursor;
    uint8_t* m_pEnd;
};
