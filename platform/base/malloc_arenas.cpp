/*
 * Limits glibc's malloc arenas through one process-wide mallopt setting.
 */
#include "platform/base/malloc_arenas.h"

#include <malloc.h>

namespace kavo {

void capMallocArenas() {
    mallopt(M_ARENA_MAX, kMallocArenas);
}

} // namespace kavo
