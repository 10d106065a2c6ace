#pragma once
// A new file written front to back in which every whole, aligned block of
// zeros is left as a hole: the file reads back byte for byte the same, but
// the system neither copies those blocks nor stores them. A saved game's
// weekly history is megabytes of zeros until its weeks are played.
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace plat {

class SparseFileWriter {
public:
    // The block a hole is made of: the size of a page and of a disk block.
    static constexpr size_t kBlockBytes = 4096;

    // pFile is an empty stream open for writing, positioned at its start.
    explicit SparseFileWriter(FILE* pFile) : m_pFile(pFile) {}

    // Appends nBytes; false when the stream refused them.
    bool write(const void* pData, size_t nBytes);
    // Gives the file its whole length when it ends in a hole; false when
    // that or any write failed. The stream stays open and is not flushed.
    bool finish();

    // Bytes appended so far, holes included.
    uint64_t size() const { return m_nOffset; }

private:
    // Moves the stream past the zeros held back.
    bool skipHole();
    bool writeZeros(uint64_t nBytes);

    FILE* m_pFile = nullptr;
    uint64_t m_nOffset = 0;
    uint64_t m_nHole = 0;
    bool m_bFailed = false;
};

}  // namespace plat
