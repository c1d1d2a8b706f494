#pragma once

// Memory for blocks as long as a column of a million rows, given back to the system as soon as
// they are freed (or, within a piece of work that reuses them, when it ends): the heap would keep
// them, as its allocator serves blocks of a size it has seen freed from memory it holds on to.
//
// The blocks are on the system's small pages. Huge pages (2 MB) take fewer faults to fill, but on
// virtual machines that hand freed memory back to the host, a huge page taken some seconds after
// it was freed costs several times more than its 512 small pages: measured there, 32 MB written
// in 6 ms just after it was freed, 73 to 104 ms three seconds later, against 13 to 19 ms on small
// pages either way. A user's first read of the log, or a sort after a re-read, is such a case.
// On other virtual machines a fresh small page costs about 10 us (half that when a range is taken
// in one call) and a huge page hardly less for its size: there the blocks a piece of work frees
// are handed out again to the blocks it takes next.
#include <cstddef>
#include <vector>

namespace wc {

// How a large block's pages are taken: at once, for a block about to be written whole (one call
// in place of a fault for each page, which on some virtual machines costs twice as much), or as
// they are first written, for room of which only what is written should take memory.
enum class Pages { AtOnce, AsWritten };

// A block from 1 MB on is mapped pages of its own; a smaller one comes from the heap. Throws
// std::bad_alloc.
void* allocateLarge(size_t bytes, Pages pages);
void releaseLarge(void* block, size_t bytes) noexcept;

// For arrays that may be that long: the grid's per-row orders and ranks and their scratch.
template <typename T, Pages kPages = Pages::AtOnce> struct LargeAllocator {
    using value_type = T;
    template <typename U> struct rebind { using other = LargeAllocator<U, kPages>; };
    LargeAllocator() = default;
    template <typename U> LargeAllocator(const LargeAllocator<U, kPages>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(allocateLarge(n * sizeof(T), kPages)); }
    void deallocate(T* block, size_t n) noexcept { releaseLarge(block, n * sizeof(T)); }
    template <typename U> bool operator==(const LargeAllocator<U, kPages>&) const noexcept { return true; }
};

template <typename T, Pages kPages = Pages::AtOnce>
using LargeVector = std::vector<T, LargeAllocator<T, kPages>>;

// While one is alive on a thread, the large blocks freed on that thread are kept and handed out
// again, cut or grown to size, to the large blocks taken next there; those left are given back
// when it ends. For work that takes and frees several large blocks in turn, as a filter and a sort
// of a million rows do. Nested, only the outermost keeps blocks.
class LargeBlockReuse {
public:
    LargeBlockReuse();
    ~LargeBlockReuse();
    LargeBlockReuse(const LargeBlockReuse&) = delete;
    LargeBlockReuse& operator=(const LargeBlockReuse&) = delete;

    struct Block {
        char* begin;
        size_t size; // mapped
    };

private:
    std::vector<Block> kept_;
    bool outermost_;
};

// A block of bytes that grows as it is filled and keeps its place while it grows. On Linux the
// address space for the largest block is reserved at first use and made usable step by step, so
// growing never copies or moves a written page (a moved page faults again when next read).
// Elsewhere it grows by reallocation.
class GrowingBlock {
public:
    GrowingBlock() = default;
    ~GrowingBlock();
    GrowingBlock(GrowingBlock&& other) noexcept;
    GrowingBlock& operator=(GrowingBlock&& other) noexcept;
    GrowingBlock(const GrowingBlock&) = delete;
    GrowingBlock& operator=(const GrowingBlock&) = delete;

    // Makes at least `size` bytes usable, keeping those written; throws std::bad_alloc. On Linux
    // the pages made usable are taken at once, as they are about to be written: one call in place
    // of a fault for each page, which on some virtual machines costs twice as much.
    void reserve(size_t size);
    // The same for a block filled a little at a time: room for more than `size`, so that few
    // steps fill it. On Linux, where a step copies nothing, an eighth more, so that little is
    // taken that is not written; elsewhere half as much again.
    void grow(size_t size) {
        if (size > capacity_)
            step(size);
    }
    // Gives back the memory past the first `size` bytes; on Linux the block keeps its address
    // space to grow in again. Zero gives back everything.
    void shrinkTo(size_t size);

    char* data() const { return bytes_; }
    size_t capacity() const { return capacity_; }

private:
    void step(size_t size);
    void release() noexcept;

    char* bytes_ = nullptr;
    size_t capacity_ = 0; // usable
    size_t reach_ = 0;    // reserved, usable or not
};

} // namespace wc
