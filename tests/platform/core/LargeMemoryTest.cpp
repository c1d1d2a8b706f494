#include "core/LargeMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <numeric>
#include <string>
#ifdef __linux__
#include <sys/resource.h>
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
    const char* first = block.data();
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
