/*
 * Keeps the timers in one unsorted vector and measures them against times the caller passes in.
 * `set` puts the due time one period ahead, `update` marks due timers ready, and `takeReady` turns
 * a ready one into a message and schedules it again.
 */
#include "platform/win/timers.h"

#include <algorithm>

namespace kavo::win {

namespace {
// Windows raises shorter periods to this minimum.
constexpr UINT kMinimumPeriod = 10;
} // namespace

UINT_PTR TimerTable::set(HWND hwnd, UINT_PTR id, UINT period, TIMERPROC proc, std::int64_t now) {
    period = std::max(period, kMinimumPeriod);
    if (!hwnd) {
        auto found = std::find_if(m_timers.begin(), m_timers.end(),
                                  [id](const Timer& t) { return !t.hwnd && t.id == id && id; });
        // An unknown or zero thread id is replaced by the next counter value; a known one restarts
        // its timer.
        if (found == m_timers.end())
            id = m_nextThreadTimerId++;
    }
    for (Timer& t : m_timers) {
        if (t.hwnd == hwnd && t.id == id) {
            // Restarting clears `ready`, so a tick not yet taken is dropped.
            t = Timer{hwnd, id, period, proc, now + period, false, now};
            return id;
        }
    }
    m_timers.push_back(Timer{hwnd, id, period, proc, now + period, false, now});
    return hwnd && id == 0 ? 1 : id;
}

bool TimerTable::kill(HWND hwnd, UINT_PTR id) {
    return std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) >
           0;
}

void TimerTable::killAllOf(HWND hwnd) {
    std::erase_if(m_timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

void TimerTable::clear() {
    m_timers.clear();
}

void TimerTable::update(std::int64_t now) {
    // A timer late by more than a period fires once: the missed ticks are not made up.
    for (Timer& t : m_timers)
        if (now >= t.due)
            t.ready = true;
}

// Ready timers are left out, as their due time has passed; without others the result is empty.
std::optional<std::int64_t> TimerTable::nextDue() const {
    std::optional<std::int64_t> earliest;
    for (const Timer& t : m_timers)
        if (!t.ready && (!earliest || t.due < *earliest))
            earliest = t.due;
    return earliest;
}

// The procedure must match too, so a timer restarted with another one no longer fits.
bool TimerTable::isTimer(HWND hwnd, UINT_PTR id, TIMERPROC proc) const {
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const Timer& t) {
        return t.hwnd == hwnd && t.id == id && t.proc == proc;
    });
}

} // namespace kavo::win
