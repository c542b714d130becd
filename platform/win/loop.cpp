// The message loop object, the message filter and the idle handler.
#include "platform/win/loop.h"

#include "platform/win/state.h"
#include "platform/win/window_system.h"

#include <algorithm>

namespace kavo::win {

// The time is read once, after the input, so timers and caret advance to the same moment.
void collectEvents() {
    WindowSystem& system = ws();
    displayOf(system).pollInput();
    std::int64_t t = now();
    system.timers.update(t);
    system.caret.update(t);
}

// The earlier of the next timer and the next caret toggle, or nothing when neither is scheduled.
std::optional<std::int64_t> nextScheduledTime() {
    WindowSystem& system = ws();
    auto timer = system.timers.nextDue();
    auto caret = system.caret.nextToggle();
    if (timer && caret)
        return std::min(*timer, *caret);
    return timer ? timer : caret;
}

void setMessageFilter(MessageFilterFunction filter) {
    ws().messageFilter = std::move(filter);
}

bool filterMessage(MSG& msg) {
    auto& filter = ws().messageFilter;
    return filter && filter(msg);
}

void setContainerFilter(MessageFilterFunction filter) {
    ws().containerFilter = std::move(filter);
}

void setIdleHandler(IdleHandler handler) {
    ws().idleHandler = std::move(handler);
}

void handleMessage(MSG& msg) {
    if (filterMessage(msg))
        return;
    if (auto& container = ws().containerFilter; container && container(msg))
        return;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
}

int MessageLoop::run() {
    MSG msg{};
    // GetMessage returns 0 for WM_QUIT and leaves the exit code in wParam.
    while (GetMessage(&msg, nullptr, 0, 0))
        handleMessage(msg);
    return int(msg.wParam);
}

bool MessageLoop::runUntil(const std::function<bool()>& finished) {
    MSG msg{};
    // Tested before the first wait too, so a condition that already holds takes no message from
    // the queue.
    while (!finished()) {
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(int(msg.wParam));
            return false;
        }
        handleMessage(msg);
    }
    return true;
}

bool MessageLoop::step() {
    MSG msg{};
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (msg.message == WM_QUIT) {
        PostQuitMessage(int(msg.wParam)); // left for run()
        return false;
    }
    handleMessage(msg);
    return true;
}

int MessageLoop::pump() {
    int handled = 0;
    // A pending WM_QUIT ends this as well, because step() posts it again and returns false.
    while (step())
        ++handled;
    presentScreen();
    return handled;
}

void MessageLoop::wake() {
    displayOf(ws()).wake();
}

} // namespace kavo::win
