#include "platform/media/gst_ptr.h"

#include <malloc.h>

#include <mutex>

namespace kavo::media {

namespace {
constexpr int kMallocArenas = 2;
} // namespace

void ensureGstreamer() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Each pipeline's streaming threads would otherwise take malloc arenas of their own and
        // leave what they free in them: a page going from clip to clip grew by megabytes each
        // time. Two arenas serve the process's few threads that allocate at once.
        mallopt(M_ARENA_MAX, kMallocArenas);
        gst_init(nullptr, nullptr);
    });
}

} // namespace kavo::media
