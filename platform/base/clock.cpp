/*
 * Supplies the process-wide clock and counts the holds on real time. The clock pointer is created,
 * read and swapped under one mutex, while the hold count is a separate atomic.
 */
#include "platform/base/clock.h"

#include <chrono>
#include <mutex>

namespace kavo {

namespace {

std::int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::mutex g_clockMutex;
std::shared_ptr<Clock> g_clock;
std::atomic<int> g_realTimeHolds{0};

} // namespace

SteadyClock::SteadyClock() : m_start(steadyMs()) {}

std::int64_t SteadyClock::now() const {
    return steadyMs() - m_start;
}

void VirtualClock::set(std::int64_t ms) {
    std::int64_t current = m_now.load(std::memory_order_relaxed);
    if (ms > current)
        m_now.store(ms, std::memory_order_release);
}

void RealTimeHold::set(bool held) {
    // Repeating a value must not count twice; the destructor's set(false) relies on this after an
    // explicit release.
    if (held == m_held)
        return;
    m_held = held;
    g_realTimeHolds += held ? 1 : -1;
}

bool realTimeHeld() {
    return g_realTimeHolds.load() > 0;
}

Clock& currentClock() {
    std::lock_guard lock(g_clockMutex);
    if (!g_clock)
        g_clock = std::make_shared<SteadyClock>();
    return *g_clock;
}

std::shared_ptr<Clock> installClock(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(g_clockMutex);
    // The parameter now holds the previous clock, null if none was installed.
    std::swap(g_clock, clock);
    return clock;
}

} // namespace kavo
