#include "platform/media/gst_ptr.h"

#include "platform/base/malloc_policy.h"

#include <mutex>

namespace kavo::media {

void ensureGstreamer() {
    static std::once_flag once;
    std::call_once(once, [] {
        // For a process that did not apply it in main(): its arena cap holds as long as few
        // of the process's threads have allocated yet (malloc_policy.h).
        applyMallocPolicy();
        gst_init(nullptr, nullptr);
    });
}

} // namespace kavo::media
