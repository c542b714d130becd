#pragma once
// Window timers. A timer is due every `period` milliseconds of the platform clock; when it
// falls due it becomes ready, and a ready timer yields one WM_TIMER when the queue has
// nothing else, so WM_TIMER never piles up (at most one is pending per timer).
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

    // Marks every timer due at `now` as ready and schedules its next time.
    void update(std::int64_t now);
    // The WM_TIMER of the first ready timer that `accepts` takes; with `remove` it is no
    // longer ready.
    template <typename Accepts>
    std::optional<MSG> takeReady(Accepts accepts, bool remove, std::int64_t now);
    // The earliest time at which a timer falls due next.
    std::optional<std::int64_t> nextDue() const;
    bool isTimer(HWND hwnd, UINT_PTR id, TIMERPROC proc) const;

private:
    struct Timer {
        HWND hwnd;
        UINT_PTR id;
        UINT period;
        TIMERPROC proc;
        std::int64_t due;
        bool ready;
    };
    std::vector<Timer> m_timers;
    UINT_PTR m_nextThreadTimerId = 1;
};

template <typename Accepts>
std::optional<MSG> TimerTable::takeReady(Accepts accepts, bool remove, std::int64_t now) {
    for (Timer& t : m_timers) {
        if (!t.ready)
            continue;
        MSG msg{};
        msg.hwnd = t.hwnd;
        msg.message = WM_TIMER;
        msg.wParam = t.id;
        msg.lParam = reinterpret_cast<LPARAM>(t.proc);
        msg.time = DWORD(now);
        if (!accepts(msg))
            continue;
        if (remove)
            t.ready = false;
        return msg;
    }
    return std::nullopt;
}

} // namespace kavo::win
