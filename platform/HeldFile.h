#pragma once
// A file kept open so that its bytes can be read where they lie, at any
// offset and at any later time, without holding them in memory meanwhile.
// It keeps the file it was opened on even when that is renamed over or
// removed from its folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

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
    // Whether the file stands as it did when it was held: its length and the
    // times of its last write and change are the same. Any write into it
    // moves them, so bytes read since it was held still lie there; only a
    // system that stamps files from a clock of coarse ticks can give
    // a write in the very tick the file was held the same time.
    bool IsUnchanged() const;
    // The stretches of data within nBytes from nOffset, in order, each to
    // fn(start, end); the rest of the range is holes, which read as zeros.
    // A system that cannot tell holes gives the whole range as data. False
    // when the range is not all there, the file cannot be looked at, or fn
    // answers false. The stretches of the last range walked whole are kept
    // while the file stands as held, so that a second walk of it (a save's
    // copy after a load's read) asks the system nothing more.
    bool ForEachDataStretch(uint64_t nOffset, uint64_t nBytes,
                            const std::function<bool(uint64_t nStart, uint64_t nEnd)>& fn) const;
    // Copies nBytes from nOffset into nDestFd (a file of its own, open for
    // writing), each byte to its offset less nOffset, by the system: the
    // bytes pass through no buffer of the program, and the range's holes
    // stay holes. False when they are not all there or the system cannot
    // copy between the two (another file system); nDestFd may then hold
    // part of them.
    bool CopyTo(int nDestFd, uint64_t nOffset, uint64_t nBytes) const;
    void Close();

private:
    // What IsUnchanged compares, taken when the file is held.
    struct Stamp {
        uint64_t nLength = 0;
        int64_t nWrittenSeconds = 0, nWrittenNanoseconds = 0;
        int64_t nChangedSeconds = 0, nChangedNanoseconds = 0;
        bool operator==(const Stamp& other) const;
    };
    bool TakeStamp(Stamp& stamp) const;

    int m_nFd = -1;
    Stamp m_stamp;
    // The stretches of data of one range, found while the file stood as held.
    struct Map {
        uint64_t nOffset = 0, nBytes = 0;
        bool bWhole = false;
        std::vector<std::pair<uint64_t, uint64_t>> stretches;
    };
    mutable Map m_map;
};

}  // namespace plat
