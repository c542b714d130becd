#include "platform/media/gst_ptr.h"

#include "platform/base/malloc_arenas.h"

#include <mutex>

namespace kavo::media {

void ensureGstreamer() {
    static std::once_flag once;
    std::call_once(once, [] {
        // For a process that did not cap its arenas in main(): effective as long as few of its
        // threads have allocated yet (malloc_arenas.h).
        capMallocArenas();
        gst_init(nullptr, nullptr);
    });
}

} // namespace kavo::media
