#pragma once
// Large blocks of memory in large pages. The first touch of every page of
// fresh memory costs the system a fault (on a virtual machine a costly one);
// a large page (2 MB) is one fault where small ones (4 KB) are 512. Only
// whole large pages inside a block can be large, and memory never touched
// costs nothing either way.
#include <cstddef>
#include <cstdint>

namespace plat {

// The pages a large block is backed by.
enum class PageSize {
    // Large pages where the system offers them: one fault for 2 MB, for
    // blocks read all over (records walked every week), but a large page is
    // all memory once any byte of it is written.
    kLarge,
    // Small pages only: memory only where written, for blocks written in
    // parts with room left between them.
    kSmall,
};

// A block of zeroed memory asked of the system on its own, aligned to and
// backed by large pages where the system offers them, or by small pages
// only when asked. A small block is an ordinary allocation. Throws
// std::bad_alloc when no memory is left.
class ZeroedBlock {
public:
    ZeroedBlock() = default;
    explicit ZeroedBlock(size_t nBytes, PageSize pages = PageSize::kLarge);
    ~ZeroedBlock();
    ZeroedBlock(ZeroedBlock&& other) noexcept;
    ZeroedBlock& operator=(ZeroedBlock&& other) noexcept;
    ZeroedBlock(const ZeroedBlock&) = delete;
    ZeroedBlock& operator=(const ZeroedBlock&) = delete;

    uint8_t* data() const { return m_pBytes; }
    size_t size() const { return m_nBytes; }

private:
    void release();

    uint8_t* m_pBytes = nullptr;
    size_t m_nBytes = 0;
    // The length mapped for a large block; 0 for an ordinary allocation.
    size_t m_nMapped = 0;
};

// Whole large pages (nBytes rounded up) mapped on their own, starting on a
// large page and backed by large pages where the system offers them; zeroed.
// Unlike an aligned block of the heap, no stretch before it is lost to the
// alignment (a large page of the heap that the system zeroes whole at its
// first touch). Throws std::bad_alloc when no memory is left.
void* mapLargePages(size_t nBytes);
// Gives back what mapLargePages(nBytes) returned; null is ignored.
void unmapLargePages(void* pStart, size_t nBytes);

// Asks that the whole large pages inside the range, not yet touched, be
// backed by large pages (memory of a large vector just reserved).
void adviseLargePages(void* pStart, size_t nBytes);

// Has the system back the whole small pages inside the range at once, where
// they will all be written soon: one call instead of a fault a page, each of
// which costs a virtual machine dearly. Only advice: without it the pages
// fault in as before.
void prefaultPages(void* pStart, size_t nBytes);

// The heap a program keeps in large pages unless it knows better: about
// what the starting world's records take.
constexpr size_t kDefaultHeapReserveBytes = size_t{16} << 20;

// Grows the heap at once by a stretch of nBytes of large pages and keeps it:
// the world's many small records then fill large pages rather than small
// ones. Called once, before the heap has grown (a heap whose top is already
// free is left as it is). Room never touched costs no memory. Only advice:
// under another allocator, or on a system without large pages, the heap
// grows as before. Under glibc it also fixes the size from which blocks are
// mapped on their own at 128 KB (glibc otherwise raises it as such blocks
// are freed).
void reserveHeapInLargePages(size_t nBytes = kDefaultHeapReserveBytes);

}  // namespace plat
