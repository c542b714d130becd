/*
 * Turns the platform clock into wall time by adding a fixed origin to its reading.
 */
#include "host/page_time.h"

#include "platform/base/clock.h"

#include <chrono>

namespace kavo::host {

std::int64_t pageTimeMs() {
    // Taken once, so later changes to the system clock do not move page time.
    static const std::int64_t origin = std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count() -
                                       currentClock().now();
    return origin + currentClock().now();
}

} // namespace kavo::host
