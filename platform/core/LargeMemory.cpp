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
constexpr size_t kLarge = size_t(1) << 20;

size_t roundUp(size_t n, size_t unit) {
    return (n + unit - 1) / unit * unit;
}

size_t pageSize() {
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return page;
}

// Takes the pages of a range now, as they are about to be written; a kernel without the call
// takes them as they are written.
void populate(char* begin, size_t size) {
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23; // Linux 5.14
#endif
    madvise(begin, size, MADV_POPULATE_WRITE);
}

using KeptBlock = LargeBlockReuse::Block;

// The blocks freed within the outermost LargeBlockReuse alive on this thread.
thread_local std::vector<KeptBlock>* keptBlocks = nullptr;

// A kept block made `size` bytes long: the smallest that is long enough, cut, or else the
// longest, grown; null when none is kept or it cannot grow.
void* reuse(size_t size, Pages pages) {
    std::vector<KeptBlock>& kept = *keptBlocks;
    if (kept.empty())
        return nullptr;
    const auto better = [size](const KeptBlock& a, const KeptBlock& b) {
        if ((a.size >= size) != (b.size >= size))
            return a.size >= size;
        return a.size >= size ? a.size < b.size : a.size > b.size;
    };
    const auto best = std::min_element(kept.begin(), kept.end(), better);
    const KeptBlock block = *best;
    kept.erase(best);
    if (block.size >= size) {
        if (block.size > size)
            munmap(block.begin + size, block.size - size);
        return block.begin;
    }
    void* grown = mremap(block.begin, block.size, size, MREMAP_MAYMOVE);
    if (grown == MAP_FAILED) {
        munmap(block.begin, block.size);
        return nullptr;
    }
    if (pages == Pages::AtOnce)
        populate(static_cast<char*>(grown) + block.size, size - block.size);
    return grown;
}

// Address space for a block of up to `size` bytes that is neither usable nor counted as memory
// until made usable; null when the address space is used up.
char* reserveRange(size_t size) {
    void* range = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return range == MAP_FAILED ? nullptr : static_cast<char*>(range);
}

} // namespace

void* allocateLarge(size_t bytes, Pages pages) {
    if (bytes < kLarge) {
        if (void* block = std::malloc(bytes ? bytes : 1))
            return block;
        throw std::bad_alloc();
    }
    if (keptBlocks) {
        if (void* block = reuse(roundUp(bytes, pageSize()), pages))
            return block;
    }
    const int taken = pages == Pages::AtOnce ? MAP_POPULATE : 0;
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | taken, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    return block;
}

void releaseLarge(void* block, size_t bytes) noexcept {
    if (bytes < kLarge) {
        std::free(block);
        return;
    }
    try {
        if (keptBlocks) {
            keptBlocks->push_back({static_cast<char*>(block), roundUp(bytes, pageSize())});
            return;
        }
    } catch (const std::bad_alloc&) {
        // no room to note it: given back now
    }
    munmap(block, bytes);
}

LargeBlockReuse::LargeBlockReuse() : outermost_(!keptBlocks) {
    if (outermost_)
        keptBlocks = &kept_;
}

LargeBlockReuse::~LargeBlockReuse() {
    if (!outermost_)
        return;
    keptBlocks = nullptr;
    for (const Block& block : kept_)
        munmap(block.begin, block.size);
}
#else
void* allocateLarge(size_t bytes, Pages) {
    if (void* block = std::malloc(bytes ? bytes : 1))
        return block;
    throw std::bad_alloc();
}

void releaseLarge(void* block, size_t) noexcept {
    std::free(block);
}

// The heap reuses freed blocks of itself.
LargeBlockReuse::LargeBlockReuse() : outermost_(false) {}
LargeBlockReuse::~LargeBlockReuse() = default;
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
    size = roundUp(std::max<size_t>(size, 1), pageSize());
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
                munmap(block, reach);
            throw std::bad_alloc();
        }
        populate(block, size);
        if (capacity_)
            std::memcpy(block, bytes_, capacity_);
        release();
        bytes_ = block;
        reach_ = reach;
    } else if (mprotect(bytes_ + capacity_, size - capacity_, PROT_READ | PROT_WRITE) != 0) {
        throw std::bad_alloc();
    } else {
        populate(bytes_ + capacity_, size - capacity_);
    }
    capacity_ = size;
}

void GrowingBlock::step(size_t size) {
    reserve(std::max(size, capacity_ + capacity_ / 8));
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
        munmap(bytes_, reach_);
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

void GrowingBlock::step(size_t size) {
    reserve(std::max(size, capacity_ + capacity_ / 2 + 4096));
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
