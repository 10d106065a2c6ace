#pragma once
// A file kept open so that its bytes can be read where they lie, at any
// offset and at any later time, without holding them in memory meanwhile.
// It keeps the file it was opened on even when that is renamed over or
// removed from its folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace plat {

class HeldFile {
public:
    HeldFile() = default;
    // The file the stream reads, held on its own: closing the stream later
    // leaves it open. Not open (IsOpen false) when it cannot be held.
    explicit HeldFile(FILE* pStream);
    ~HeldFile();
    HeldFile(HeldFile&& other) noexcept;
    HeldFile& operator=(HeldFile&& other) noexcept;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool IsOpen() const { return m_nFd >= 0; }
    // nBytes from nOffset; false when they are not all there or cannot be read.
    bool ReadAt(uint64_t nOffset, void* pDest, size_t nBytes) const;
    void Close();

private:
    int m_nFd = -1;
};

}  // namespace plat
