/*
 * Sets glibc's arena limit and mmap threshold through two mallopt calls.
 */
#include "platform/base/malloc_policy.h"

#include <malloc.h>

namespace kavo {

void applyMallocPolicy() {
    mallopt(M_ARENA_MAX, kMallocArenas);
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMmapThreshold));
}

} // namespace kavo
