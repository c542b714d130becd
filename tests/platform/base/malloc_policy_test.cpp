// The heap's policy for a process that opens clip after clip: large blocks stay mappings of
// their own, given back when freed, however large the blocks freed before them.

#include "platform/base/malloc_policy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerHeap = true; // its own allocator: no arenas, no mmap threshold
#else
constexpr bool kSanitizerHeap = false;
#endif

// Mappings the heap holds for blocks of their own.
std::size_t mappedBlocks() {
    return mallinfo2().hblks;
}

TEST(MallocPolicy, ABlockAsLargeAsOneFreedBeforeIsStillAMappingOfItsOwn) {
    if (kSanitizerHeap)
        GTEST_SKIP() << "the address sanitizer's heap has no mmap threshold";
    kavo::applyMallocPolicy();
    // A frame buffer of a 720p picture, freed: glibc's own rule would raise its threshold
    // to this size and serve the next such block from an arena.
    constexpr std::size_t kFrame = 1280 * 720 * 3 / 2;
    void* first = std::malloc(kFrame);
    ASSERT_NE(first, nullptr);
    std::free(first);
    const std::size_t before = mappedBlocks();
    void* second = std::malloc(kFrame);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(mappedBlocks(), before + 1);
    std::free(second);
    EXPECT_EQ(mappedBlocks(), before);

    // Below the threshold blocks come from the arenas.
    void* small = std::malloc(kavo::kMmapThreshold / 4);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(mappedBlocks(), before);
    std::free(small);
}

} // namespace
