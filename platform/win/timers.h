#pragma once
// Window timers. A timer falls due `period` milliseconds of the platform clock after it was
// set or last fired; then it becomes ready, and a ready timer yields one WM_TIMER when the
// queue has nothing else, so WM_TIMER never piles up (at most one is pending per timer).
// Ready timers fire in turn, the one that has waited longest first, so a timer whose handler
// takes longer than its period delays the others but never silences them.
//
// User-interface thread only.

#include "platform/win/user.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kavo::win {

class TimerTable {
public:
    // Sets or restarts the timer (hwnd, id); returns the id, or 0 on failure. Thread timers
    // (hwnd null) get an id of their own.
    UINT_PTR set(HWND hwnd, UINT_PTR id, UINT period, TIMERPROC proc, std::int64_t now);
    bool kill(HWND hwnd, UINT_PTR id);
    void killAllOf(HWND hwnd);
    void clear();

    // Marks every timer due at `now` as ready.
    void update(std::int64_t now);
    // The WM_TIMER of the ready timer that `accepts` takes and that fell due earliest; with
    // `remove` it fires: it is no longer ready and falls due again a period after `now`.
    template <typename Accepts>
    std::optional<MSG> takeReady(Accepts accepts, bool remove, std::int64_t now);
    // The earliest time at which a timer that is not ready falls due.
    std::optional<std::int64_t> nextDue() const;
    bool isTimer(HWND hwnd, UINT_PTR id, TIMERPROC proc) const;

private:
    struct Timer {
        HWND hwnd;
        UINT_PTR id;
        UINT period;
        TIMERPROC proc;
        std::int64_t due; // when ready, the time it fell due
        bool ready;
        std::int64_t fired; // when it last fired (or was set)
        // Whether this timer goes before `other`: it fell due earlier, or at the same time
        // and has waited longer since it last fired.
        bool before(const Timer& other) const {
            return due != other.due ? due < other.due : fired < other.fired;
        }
    };
    std::vector<Timer> m_timers;
    UINT_PTR m_nextThreadTimerId = 1;
};

template <typename Accepts>
std::optional<MSG> TimerTable::takeReady(Accepts accepts, bool remove, std::int64_t now) {
    Timer* longestWaiting = nullptr;
    std::optional<MSG> taken;
    for (Timer& t : m_timers) {
        if (!t.ready || (longestWaiting && !t.before(*longestWaiting)))
            continue;
        MSG msg{};
        msg.hwnd = t.hwnd;
        msg.message = WM_TIMER;
        msg.wParam = t.id;
        msg.lParam = reinterpret_cast<LPARAM>(t.proc);
        msg.time = DWORD(now);
        if (!accepts(msg))
            continue;
        longestWaiting = &t;
        taken = msg;
    }
    if (longestWaiting && remove) {
        longestWaiting->ready = false;
        longestWaiting->due = now + longestWaiting->period;
        longestWaiting->fired = now;
    }
    return taken;
}

} // namespace kavo::win
