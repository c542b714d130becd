// Sending, posting, retrieving and dispatching messages.
#include "platform/base/clock.h"
#include "platform/win/geometry.h"
#include "platform/win/state.h"
#include "platform/win/window_system.h"

using namespace kavo;
using namespace kavo::win;

namespace kavo::win {

// Calls the window procedure directly, so the handler has finished when this returns. It may have
// destroyed the window, so callers must look up any Window pointer again afterwards.
LRESULT sendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(hwnd);
    if (!w || !w->proc)
        return 0;
    return w->proc(hwnd, message, wParam, lParam);
}

namespace {

// Decides the retrieval order: posted messages, quit, input, painting, timers. A later source is
// reached only when the earlier ones hold nothing the filter accepts.
std::optional<MSG> takeMessage(const MessageFilter& filter, bool remove) {
    WindowSystem& system = ws();
    collectEvents();
    if (auto msg = system.queue.takePosted(filter, remove))
        return msg;
    // Without a window filter the quit request comes through even if the message range excludes
    // WM_QUIT, so a loop with a narrow range can still end.
    if (filter.acceptsMessage(WM_QUIT) || !filter.hwnd)
        if (auto msg = system.queue.takeQuit(remove))
            return msg;
    if (auto msg = system.queue.takeInput(filter, remove)) {
        // Peeking without removal must not touch the key state, or the same key press would be
        // counted twice.
        if (remove)
            noteMessageTaken(*msg);
        return msg;
    }
    // WM_PAINT is made up from the window's state and never removed here, not even with `remove`.
    // It returns until BeginPaint or ValidateRect clears that state.
    if (filter.acceptsMessage(WM_PAINT))
        if (HWND hwnd = windowToPaint(filter.hwnd)) {
            MSG msg{hwnd, WM_PAINT, 0, 0, DWORD(now()), system.cursorPos};
            return msg;
        }
    if (auto msg = system.timers.takeReady([&](const MSG& m) { return filter.accepts(m); }, remove,
                                           now())) {
        msg->pt = system.cursorPos;
        return msg;
    }
    // Reached when nothing matched, so the screen is shown after the matching paint messages have
    // been handled.
    presentScreen();
    return std::nullopt;
}

} // namespace

// Brings the synchronous key state, message time and position up to the message just taken.
// takeMessage calls it for input messages only, so a key message sent through PostMessage changes
// none of them.
void noteMessageTaken(const MSG& msg) {
    WindowSystem& system = ws();
    system.lastMessageTime = msg.time;
    system.lastMessagePos = msg.pt;
    auto set = [&](int vk, bool down) {
        BYTE& state = system.keys.sync[std::size_t(vk) & 0xFF];
        // The toggle flips when a key goes from up to down, not on auto-repeat. Down, down, up
        // leaves it on; the next press turns it off.
        if (down && !(state & KeyStates::kDown))
            state ^= KeyStates::kToggled;
        state = BYTE((state & KeyStates::kToggled) | (down ? KeyStates::kDown : 0));
    };
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        set(int(msg.wParam), true);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        set(int(msg.wParam), false);
        break;
    case WM_LBUTTONDOWN:
    // A double click arrives in place of the second press, so it must set the button down too.
    case WM_LBUTTONDBLCLK:
        set(VK_LBUTTON, true);
        break;
    case WM_LBUTTONUP:
        set(VK_LBUTTON, false);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        set(VK_RBUTTON, true);
        break;
    case WM_RBUTTONUP:
        set(VK_RBUTTON, false);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        set(VK_MBUTTON, true);
        break;
    case WM_MBUTTONUP:
        set(VK_MBUTTON, false);
        break;
    default:
        break;
    }
}

} // namespace kavo::win

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!windowOrError(hwnd))
        return 0;
    return sendMessage(hwnd, message, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// A null window is allowed and queues a thread message, which DispatchMessage later ignores.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowSystem& system = ws();
    if (hwnd && !system.windows.contains(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MSG msg{hwnd, message, wParam, lParam, DWORD(now()), {0, 0}};
    system.queue.post(msg);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    ws().queue.postQuit(exitCode);
}

// A null `msg` is accepted; with PM_REMOVE the message is then taken and dropped.
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    auto taken = takeMessage(MessageFilter{hwnd, filterMin, filterMax}, removeFlags & PM_REMOVE);
    if (!taken)
        return FALSE;
    if (msg)
        *msg = *taken;
    return TRUE;
}

namespace {

// Sleeps until input, a post, a wake-up or the next timer (on the real clock); the idle
// handler may make something happen instead.
void waitForEvents() {
    WindowSystem& system = ws();
    // When the handler reports that it did something, the caller looks for messages again without
    // sleeping.
    if (system.idleHandler && system.idleHandler())
        return;
    int timeout = -1;
    // An overdue timer gives 0 rather than a negative wait: due at 950 with the time at 1000 gives
    // 0, due at 1250 gives 250. A virtual clock leaves the timeout at -1.
    if (auto due = nextScheduledTime(); due && !currentClock().isVirtual())
        timeout = int(std::max<std::int64_t>(*due - now(), 0));
    displayOf(system).wait(timeout);
}

} // namespace

BOOL WaitMessage() {
    // Only peeks, so the message that ended the wait is still there for the next GetMessage or
    // PeekMessage.
    while (!takeMessage(MessageFilter{}, false))
        waitForEvents();
    return TRUE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    MessageFilter filter{hwnd, filterMin, filterMax};
    for (;;) {
        if (auto taken = takeMessage(filter, true)) {
            if (msg)
                *msg = *taken;
            // WM_QUIT is copied out before FALSE is returned, so the caller can read the exit code
            // from wParam.
            return taken->message == WM_QUIT ? FALSE : TRUE;
        }
        waitForEvents();
    }
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg)
        return 0;
    WindowSystem& system = ws();
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        // The timer may have been killed after its message was taken, so the callback runs only if
        // the timer still exists.
        if (!system.timers.isTimer(msg->hwnd, msg->wParam, proc))
            return 0;
        proc(msg->hwnd, WM_TIMER, msg->wParam, DWORD(now()));
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    return sendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Windows answers TRUE only while a window procedure processes a message sent from another
// thread. Every window here belongs to the user-interface thread, whose own sends are direct
// calls, so the answer is always FALSE.
BOOL InSendMessage() {
    return FALSE;
}

DWORD GetMessageTime() {
    return ws().lastMessageTime;
}

DWORD GetMessagePos() {
    POINT p = ws().lastMessagePos;
    // Each coordinate is cut to a signed 16-bit half, x in the low one. The point (-5,10) gives
    // 0x000AFFFB, so readers must sign-extend the halves.
    return MAKELONG(WORD(SHORT(p.x)), WORD(SHORT(p.y)));
}
