#include "core/LargeMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <numeric>
#include <string>
#ifdef __linux__
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace wc;

namespace {

// Each step writes its own byte over the room it added, so a lost or moved byte shows.
void fillFrom(GrowingBlock& block, size_t from, size_t to) {
    for (size_t i = (from + 996) / 997 * 997; i < to; i += 997)
        block.data()[i] = char(i % 251);
}

bool holds(const GrowingBlock& block, size_t to) {
    for (size_t i = 0; i < to; i += 997)
        if (block.data()[i] != char(i % 251))
            return false;
    return true;
}

// A store filled row by row grows in many steps to tens of megabytes; what it holds stays, and on
// Linux it stays in place, as no written page is ever copied or moved.
TEST(GrowingBlock, growsInPlaceKeepingWhatItHolds) {
    GrowingBlock block;
    size_t size = 0;
    block.reserve(1);
    [[maybe_unused]] const char* first = block.data(); // compared on Linux only
    for (size_t next = 1000; next <= (size_t(48) << 20); next = next * 3 / 2) {
        block.reserve(next);
        ASSERT_GE(block.capacity(), next);
        fillFrom(block, size, next);
        size = next;
#ifdef __linux__
        EXPECT_EQ(block.data(), first) << next;
#endif
    }
    EXPECT_TRUE(holds(block, size));

    // Given back down to half, as a re-read of fewer rows leaves it, then grown past where it
    // was, as a re-read of more rows does: the same bytes, on Linux in the same place.
    block.shrinkTo(size / 2);
    EXPECT_TRUE(holds(block, size / 2));
    block.reserve(size * 2);
    EXPECT_TRUE(holds(block, size / 2));
    fillFrom(block, size / 2, size * 2);
    size *= 2;
    EXPECT_TRUE(holds(block, size));
#ifdef __linux__
    EXPECT_EQ(block.data(), first);
#endif

    GrowingBlock moved = std::move(block);
    EXPECT_EQ(block.data(), nullptr);
    EXPECT_TRUE(holds(moved, size));
    moved.shrinkTo(0);
    EXPECT_EQ(moved.data(), nullptr);
    EXPECT_EQ(moved.capacity(), 0u);
}

#ifdef __linux__
// The process's address space in bytes, as the kernel counts it against RLIMIT_AS.
size_t addressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmSize:") {
            size_t kb = 0;
            status >> kb;
            return kb << 10;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

// Grows a block to 48 MB under an address-space limit (ulimit -v) below what a block reserves at
// first; 0 when it holds what was written.
int growUnderAddressSpaceLimit() {
    const rlim_t limit = addressSpaceInUse() + (size_t(512) << 20);
    const rlimit space{limit, limit};
    if (setrlimit(RLIMIT_AS, &space) != 0)
        return 2;
    GrowingBlock block;
    size_t size = 0;
    for (size_t next = 1000; next <= (size_t(48) << 20); next = next * 3 / 2) {
        block.reserve(next);
        fillFrom(block, size, next);
        size = next;
    }
    block.shrinkTo(size / 2);
    return holds(block, size / 2) && block.capacity() >= size / 2 ? 0 : 1;
}

// Where the address space is limited, a block takes what is asked and copies what it holds as it
// grows.
TEST(GrowingBlockDeathTest, growsWhereTheAddressSpaceIsLimited) {
    EXPECT_EXIT(std::_Exit(growUnderAddressSpaceLimit()), ::testing::ExitedWithCode(0), "");
}
#endif

#ifdef __linux__
// Whether any page of a range is mapped.
bool anyMapped(const void* begin, size_t size) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<uintptr_t>(begin) / page * page;
    unsigned char resident = 0;
    for (uintptr_t p = first; p < reinterpret_cast<uintptr_t>(begin) + size; p += page)
        if (mincore(reinterpret_cast<void*>(p), page, &resident) == 0)
            return true;
    return false;
}

// Within a piece of work, a block freed is taken again by the next block asked for, cut or grown
// to its size; a block taken there may outlive the work and is given back whole; once both are
// gone, nothing of them is left mapped.
TEST(LargeBlockReuse, handsFreedBlocksOutAgainAndLeavesNothingMapped) {
    const size_t mb = size_t(1) << 20;
    char* first = nullptr;
    char* outlives = nullptr;
    char* fresh = nullptr;
    {
        const LargeBlockReuse reuse;
        first = static_cast<char*>(allocateLarge(8 * mb, Pages::AtOnce));
        std::memset(first, 1, 8 * mb);
        releaseLarge(first, 8 * mb);
        char* cut = static_cast<char*>(allocateLarge(3 * mb + 5, Pages::AsWritten));
        EXPECT_EQ(cut, first);
        EXPECT_FALSE(anyMapped(first + 4 * mb, 4 * mb)) << "the rest of the block is given back";
        {
            const LargeBlockReuse nested; // ends before the blocks it saw freed are asked for
            releaseLarge(cut, 3 * mb + 5);
        }
        outlives = static_cast<char*>(allocateLarge(12 * mb, Pages::AtOnce));
        std::memset(outlives, 2, 12 * mb);
        fresh = static_cast<char*>(allocateLarge(2 * mb, Pages::AtOnce));
        EXPECT_TRUE(fresh + 2 * mb <= outlives || fresh >= outlives + 12 * mb);
        std::memset(fresh, 3, 2 * mb);
        releaseLarge(fresh, 2 * mb);
        EXPECT_TRUE(anyMapped(fresh, 2 * mb)) << "kept while the work goes on";
    }
    EXPECT_FALSE(anyMapped(fresh, 2 * mb));
    EXPECT_TRUE(anyMapped(outlives, 12 * mb));
    EXPECT_EQ(outlives[12 * mb - 1], 2);
    releaseLarge(outlives, 12 * mb);
    EXPECT_FALSE(anyMapped(outlives, 12 * mb));
    EXPECT_FALSE(anyMapped(first, 8 * mb));
}

// Of the blocks kept, the smallest long enough is taken, so that the longer stays for a longer one.
TEST(LargeBlockReuse, takesTheSmallestBlockLongEnough) {
    const size_t mb = size_t(1) << 20;
    const LargeBlockReuse reuse;
    void* longer = allocateLarge(8 * mb, Pages::AsWritten);
    void* shorter = allocateLarge(3 * mb, Pages::AsWritten);
    void* tooShort = allocateLarge(1 * mb, Pages::AsWritten);
    releaseLarge(longer, 8 * mb);
    releaseLarge(shorter, 3 * mb);
    releaseLarge(tooShort, 1 * mb);
    void* taken = allocateLarge(2 * mb, Pages::AtOnce);
    EXPECT_EQ(taken, shorter);
    void* next = allocateLarge(5 * mb, Pages::AtOnce);
    EXPECT_EQ(next, longer);
    releaseLarge(taken, 2 * mb);
    releaseLarge(next, 5 * mb);
}
#endif

// Arrays on either side of the size from which they get pages of their own.
TEST(LargeAllocator, holdsSmallAndLargeArraysAlike) {
    for (const size_t count : {size_t(10), size_t(262'143), size_t(262'144), size_t(3'000'001)}) {
        LargeVector<int> values(count);
        std::iota(values.begin(), values.end(), 0);
        values.resize(count + 5, -1);
        EXPECT_EQ(values[count - 1], int(count - 1)) << count;
        EXPECT_EQ(values.back(), -1) << count;
        EXPECT_EQ(reinterpret_cast<size_t>(values.data()) % alignof(std::max_align_t), 0u) << count;
    }
}

} // namespace
