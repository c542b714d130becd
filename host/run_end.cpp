/*
 * Keeps the end of the run in two process-wide atomics, a deadline and a stop flag, and compares
 * the deadline with the platform clock on request.
 */
#include "host/run_end.h"

#include "platform/base/clock.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace kavo::host {

namespace {

constexpr std::int64_t kNoDeadline = std::numeric_limits<std::int64_t>::max();

std::atomic<std::int64_t> g_deadline{kNoDeadline};
std::atomic<bool> g_stopped{false};

} // namespace

void endRunAt(std::int64_t clockMs) {
    g_deadline = clockMs;
}

void endRunNow() {
    g_stopped = true;
}

bool runEnded() {
    return g_stopped || currentClock().now() >= g_deadline;
}

// The stop flag does not count here: after endRunNow this still gives the time to the deadline.
std::optional<std::int64_t> runMsLeft() {
    const std::int64_t deadline = g_deadline;
    if (deadline == kNoDeadline)
        return std::nullopt;
    return std::max<std::int64_t>(deadline - currentClock().now(), 0);
}

} // namespace kavo::host
