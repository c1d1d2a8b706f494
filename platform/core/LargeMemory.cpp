#include "core/LargeMemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace wc {

#ifdef __linux__
namespace {

constexpr size_t kReach = size_t(1) << 32; // address space only: it takes no memory until written
constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kLarge = size_t(1) << 20;

size_t roundUp(size_t n, size_t unit) {
    return (n + unit - 1) / unit * unit;
}

size_t pageSize() {
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return page;
}

// `size` bytes of address space starting on a huge page's boundary, so that every whole 2 MB
// of it can be a huge page; null when the address space is used up.
char* mapAligned(size_t size, int protection, int flags) {
    void* mapped = mmap(nullptr, size + kHugePage, protection, MAP_PRIVATE | MAP_ANONYMOUS | flags, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    char* range = static_cast<char*>(mapped);
    char* start = reinterpret_cast<char*>(roundUp(reinterpret_cast<size_t>(range), kHugePage));
    if (start > range)
        munmap(range, size_t(start - range));
    if (char* end = start + size; end < range + size + kHugePage)
        munmap(end, size_t(range + size + kHugePage - end));
    return start;
}

// A kernel without huge pages refuses, which is no fault.
void adviseHugePages(char* start, size_t size) {
    madvise(start, size, MADV_HUGEPAGE);
}

// A block's first 64 KB are on small pages, so that a small block takes no more than it writes;
// they end where the range's second 2 MB begin, so that all the rest can be huge pages.
constexpr size_t kSmallStart = size_t(64) << 10;
constexpr size_t kLead = kHugePage - kSmallStart; // address space left unused before a block

// Address space for a block of up to `size` bytes that is neither usable nor counted as memory
// until made usable; the block begins `kLead` bytes in.
char* reserveRange(size_t size) {
    char* range = mapAligned(kLead + size, PROT_NONE, MAP_NORESERVE);
    if (range && size > kSmallStart)
        adviseHugePages(range + kHugePage, size - kSmallStart);
    return range ? range + kLead : nullptr;
}

} // namespace

void* allocateLarge(size_t bytes) {
    if (bytes < kLarge) {
        if (void* block = std::malloc(bytes ? bytes : 1))
            return block;
        throw std::bad_alloc();
    }
    const size_t size = roundUp(bytes, kHugePage);
    char* block = mapAligned(size, PROT_READ | PROT_WRITE, 0);
    if (!block)
        throw std::bad_alloc();
    adviseHugePages(block, size);
    return block;
}

void releaseLarge(void* block, size_t bytes) noexcept {
    if (bytes < kLarge)
        std::free(block);
    else
        munmap(block, roundUp(bytes, kHugePage));
}
#else
void* allocateLarge(size_t bytes) {
    if (void* block = std::malloc(bytes ? bytes : 1))
        return block;
    throw std::bad_alloc();
}

void releaseLarge(void* block, size_t) noexcept {
    std::free(block);
}
#endif

GrowingBlock::~GrowingBlock() {
    release();
}

GrowingBlock::GrowingBlock(GrowingBlock&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), capacity_(std::exchange(other.capacity_, 0)),
      reach_(std::exchange(other.reach_, 0)) {}

GrowingBlock& GrowingBlock::operator=(GrowingBlock&& other) noexcept {
    if (this != &other) {
        release();
        bytes_ = std::exchange(other.bytes_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        reach_ = std::exchange(other.reach_, 0);
    }
    return *this;
}

#ifdef __linux__
void GrowingBlock::reserve(size_t size) {
    // Past its first 64 KB the block is made usable in whole huge pages: a huge page is given
    // only where all its 2 MB are usable.
    size = std::max<size_t>(size, 1);
    size = size <= kSmallStart ? roundUp(size, pageSize())
                               : kSmallStart + roundUp(size - kSmallStart, kHugePage);
    if (size <= capacity_)
        return;
    if (size > reach_) {
        // Past the reserved range (none yet, or one limited to the size asked before): a new
        // range, the written bytes copied over.
        size_t reach = std::max(kReach, size);
        char* block = reserveRange(reach);
        if (!block) // the process's address space is limited
            block = reserveRange(reach = size);
        if (!block || mprotect(block, size, PROT_READ | PROT_WRITE) != 0) {
            if (block)
                munmap(block - kLead, kLead + reach);
            throw std::bad_alloc();
        }
        if (capacity_)
            std::memcpy(block, bytes_, capacity_);
        release();
        bytes_ = block;
        reach_ = reach;
    } else if (mprotect(bytes_ + capacity_, size - capacity_, PROT_READ | PROT_WRITE) != 0) {
        throw std::bad_alloc();
    }
    capacity_ = size;
}

void GrowingBlock::shrinkTo(size_t size) {
    if (size == 0) {
        release();
        bytes_ = nullptr;
        capacity_ = reach_ = 0;
        return;
    }
    size = roundUp(size, pageSize());
    if (size >= capacity_)
        return;
    // The pages go back; the address space stays, so that a block filled again (a re-read of a
    // log that has grown) grows on in place.
    madvise(bytes_ + size, capacity_ - size, MADV_DONTNEED);
    mprotect(bytes_ + size, capacity_ - size, PROT_NONE);
    capacity_ = size;
}

void GrowingBlock::release() noexcept {
    if (bytes_)
        munmap(bytes_ - kLead, kLead + reach_);
}
#else
void GrowingBlock::reserve(size_t size) {
    if (size <= capacity_)
        return;
    void* grown = std::realloc(bytes_, size);
    if (!grown)
        throw std::bad_alloc();
    bytes_ = static_cast<char*>(grown);
    capacity_ = reach_ = size;
}

void GrowingBlock::shrinkTo(size_t size) {
    if (size >= capacity_)
        return;
    if (size == 0) {
        release();
        bytes_ = nullptr;
    } else if (void* shrunk = std::realloc(bytes_, size)) {
        bytes_ = static_cast<char*>(shrunk);
    }
    capacity_ = reach_ = size;
}

void GrowingBlock::release() noexcept {
    std::free(bytes_);
}
#endif

} // namespace wc
