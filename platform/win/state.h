#pragma once
// The state of the window system of the process: one window table, class registry, queue,
// timer table, hook chain and caret, and the focus, activation, capture, cursor and key
// states. The parts of the window system (tree, geometry, painting, focus, input, loop) work
// on it; nothing outside platform/win includes this header.
//
// Threading: user-interface thread, except `windows.contains`, `queue.post` and the display
// pointer (`displayForWake`), which PostMessage uses from any thread.

#include "platform/display/display.h"
#include "platform/kernel/system.h"
#include "platform/win/caret.h"
#include "platform/win/class_registry.h"
#include "platform/win/hooks.h"
#include "platform/win/loop.h"
#include "platform/win/message_queue.h"
#include "platform/win/timers.h"
#include "platform/win/window_table.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace kavo::win {

struct KeyStates {
    static constexpr BYTE kDown = 0x80;
    static constexpr BYTE kToggled = 0x01;
    std::array<BYTE, 256> async{}; // as the keys are now
    std::array<BYTE, 256> sync{};  // as of the last input message taken from the queue
};

struct ClickMemory {
    UINT downMessage = 0;
    HWND hwnd = nullptr;
    POINT point{0, 0};
    std::int64_t time = 0;
    bool valid = false;
};

struct WindowSystem {
    WindowTable windows;
    ClassRegistry classes;
    MessageQueue queue;
    TimerTable timers;
    HookChain hooks;
    Caret caret;

    HWND desktop = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    POINT cursorPos{0, 0};
    HCURSOR cursor = nullptr;
    int cursorShowCount = 0;
    KeyStates keys;
    ClickMemory lastClick;
    DWORD lastMessageTime = 0;
    POINT lastMessagePos{0, 0};
    std::set<HDC> paintDCs; // handed out by BeginPaint and not yet released
    // The screen areas drawn since the last present (screen coordinates, at most
    // kMaxDamageRects; more are merged into their bounding rectangle).
    std::vector<RECT> damage;
    static constexpr std::size_t kMaxDamageRects = 16;
    // Where the display last showed the caret (none: it shows none). A new display, and a
    // reset window system, start with none.
    std::optional<RECT> presentedCaret;

    MessageFilterFunction messageFilter;
    MessageFilterFunction containerFilter;
    IdleHandler idleHandler;
    std::function<void(UINT)> beepObserver;

    std::mutex displayMutex;
    std::shared_ptr<display::Display> display;
};

// The window system, with the desktop window created on first use.
WindowSystem& ws();
Window* findWindow(HWND hwnd);
// The window of a handle a caller passed in; when there is none, the last error is
// ERROR_INVALID_WINDOW_HANDLE, as the window calls report it.
Window* windowOrError(HWND hwnd);
// The clock time in milliseconds.
std::int64_t now();
display::Display& displayOf(WindowSystem& system);

// Internal operations shared between the parts.
LRESULT sendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void invalidateClient(Window& w, const RECT* clientRect, bool erase);
void invalidateScreenArea(HWND hwnd, RECT screenRect); // the area of `hwnd` and all above it
// The whole screen, or the part of it that a drawing call touched, needs presenting.
void markScreenDirty();
void markScreenDirty(const RECT& screenArea);
// The visible part of the window's client area (or whole window) in screen coordinates,
// clipped by its ancestors and the screen.
RECT visibleClip(const Window& w, bool wholeWindow);
bool isReallyVisible(const Window& w);
void forgetWindowFocus(HWND hwnd); // focus, activation, capture and caret leave `hwnd`
void activateWindow(HWND hwnd, WORD how);
void relinkZOrder(Window& w, HWND insertAfter);
HWND rootWindow(HWND hwnd);
bool isDescendant(HWND ancestor, HWND hwnd); // true also when they are the same window
// Whether `hwnd` is `window` or lies under it through parents and owners (true also when
// they are the same window).
bool ownsOrContains(HWND window, HWND hwnd);
// The deepest visible window under the screen point by geometry alone, passing over the
// windows in `passed` (and everything inside them).
HWND hitWindow(POINT screenPoint, const std::vector<HWND>& passed = {});
// The window the mouse reaches at a screen point, and its hit-test code: the deepest window
// there that does not answer WM_NCHITTEST with HTTRANSPARENT. A transparent window hands the
// point to the windows beneath it: its lower siblings first, then its parent.
struct MouseHit {
    HWND hwnd;
    int hitCode;
};
MouseHit mouseTarget(POINT screenPoint);
// Where a screen point lies on the window: HTCLIENT, HTCAPTION, HTBORDER or HTNOWHERE.
int hitTestAt(Window& w, POINT screenPoint);
// The window that needs WM_PAINT first (bottom to top, parents before children), if any.
HWND windowToPaint(HWND filter);
// Polls the display's input and brings the timers and the caret up to the clock.
void collectEvents();
void presentScreen();
void noteMessageTaken(const MSG& msg); // key states, message time and position

} // namespace kavo::win
