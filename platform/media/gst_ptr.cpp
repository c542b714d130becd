/*
 * Starts GStreamer behind a once flag, so simultaneous first callers wait for one gst_init.
 */
#include "platform/media/gst_ptr.h"

#include <mutex>

namespace kavo::media {

void ensureGstreamer() {
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

} // namespace kavo::media
