// Keyboard focus, activation and mouse capture.
#include "platform/win/geometry.h"
#include "platform/win/state.h"

using namespace kavo;
using namespace kavo::win;

namespace kavo::win {

// Activates the top-level window that holds `hwnd`; null or the desktop leaves no window active.
// The old window is told first, while system.active still names it, and the new one only after the
// switch. Nothing is sent when the active window stays the same.
void activateWindow(HWND hwnd, WORD how) {
    WindowSystem& system = ws();
    hwnd = hwnd ? rootWindow(hwnd) : nullptr;
    if (hwnd == system.desktop)
        hwnd = nullptr;
    HWND old = system.active;
    if (old == hwnd)
        return;
    if (old && IsWindow(old)) {
        sendMessage(old, WM_NCACTIVATE, FALSE, 0);
        sendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
    }
    system.active = hwnd;
    if (hwnd && IsWindow(hwnd)) {
        if (Window* w = findWindow(hwnd)) {
            // The order of the top-level windows is compared before and after raising. Only a
            // window that really moved may have been covered, so only then are its frame and
            // client area repainted.
            std::vector<HWND> before = findWindow(system.desktop)->children;
            relinkZOrder(*w, HWND_TOP);
            if (before != findWindow(system.desktop)->children) {
                w->frameDirty = true;
                invalidateClient(*w, nullptr, true);
            }
        }
        sendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
        sendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(old));
    }
    // A focus that is already inside the new window, perhaps set by its WM_ACTIVATE handler, is
    // kept. SetFocus(nullptr) does not activate anything, so this does not come back here.
    if (system.focus && (!hwnd || !isDescendant(hwnd, system.focus)))
        SetFocus(nullptr);
}

// Takes capture, focus, activation and caret away from `hwnd` and its descendants. Each is touched
// only if it lies in that subtree.
void forgetWindowFocus(HWND hwnd) {
    WindowSystem& system = ws();
    if (system.capture && isDescendant(hwnd, system.capture))
        ReleaseCapture();
    if (system.focus && isDescendant(hwnd, system.focus)) {
        Window* w = findWindow(hwnd);
        HWND parent = w && (w->style & WS_CHILD) ? w->parent : nullptr;
        Window* p = findWindow(parent);
        // A child hands the focus to its parent. SetFocus refuses a window that is being destroyed
        // and would leave the focus where it is, so in that case the focus is cleared instead.
        SetFocus(p && !p->destroying ? parent : nullptr);
    }
    if (system.active && isDescendant(hwnd, system.active)) {
        HWND next = nullptr;
        Window* desktop = findWindow(system.desktop);
        // The window losing the activation may still be in the list, so it is skipped. If no other
        // visible window is found, `next` stays null and none is active.
        for (HWND other : desktop->children) {
            Window* o = findWindow(other);
            if (other != system.active && o && (o->style & WS_VISIBLE) && !o->destroying) {
                next = other;
                break;
            }
        }
        activateWindow(next, WA_ACTIVE);
    }
    if (system.caret.owner() && isDescendant(hwnd, system.caret.owner()))
        system.caret.destroy();
}

} // namespace kavo::win

HWND SetFocus(HWND hwnd) {
    WindowSystem& system = ws();
    HWND old = system.focus;
    if (hwnd) {
        Window* w = windowOrError(hwnd);
        if (!w || w->destroying)
            return nullptr;
        if (hwnd == old)
            return old;
        // The focus has to lie in the active top-level window, so that one is activated first. Its
        // handlers may move the focus themselves, which is why `old` is read again afterwards.
        HWND root = rootWindow(hwnd);
        if (root != system.active) {
            activateWindow(root, WA_ACTIVE);
            if (system.focus == hwnd) // the activation gave it the focus already
                return old;
            old = system.focus;
        }
    } else if (!old) {
        return nullptr;
    }
    // The field changes before any message goes out, so a WM_KILLFOCUS handler calling GetFocus
    // sees the new window.
    system.focus = hwnd;
    if (old && IsWindow(old))
        sendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus or destroyed the window; WM_SETFOCUS is
    // then not sent.
    if (hwnd && system.focus == hwnd && IsWindow(hwnd))
        sendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return IsWindow(old) ? old : nullptr;
}

HWND GetFocus() {
    return ws().focus;
}

HWND SetActiveWindow(HWND hwnd) {
    WindowSystem& system = ws();
    HWND old = system.active;
    if (hwnd && !windowOrError(hwnd))
        return nullptr;
    // Null is accepted and deactivates the current window. The handle returned is the one read
    // before the switch.
    activateWindow(hwnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() {
    return ws().active;
}

BOOL SetForegroundWindow(HWND hwnd) {
    if (!windowOrError(hwnd))
        return FALSE;
    activateWindow(hwnd, WA_ACTIVE);
    return TRUE;
}

// Foreground and active window are one and the same field here.
HWND GetForegroundWindow() {
    return ws().active;
}

HWND SetCapture(HWND hwnd) {
    WindowSystem& system = ws();
    HWND old = system.capture;
    if (!windowOrError(hwnd))
        return nullptr;
    // Stored before the old window is told, so its handler already sees the new capture. Setting
    // the same window again sends nothing.
    system.capture = hwnd;
    if (old && old != hwnd && IsWindow(old))
        sendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    WindowSystem& system = ws();
    HWND old = system.capture;
    // Cleared first, so a WM_CAPTURECHANGED handler that calls ReleaseCapture again finds no
    // window and the calls end there.
    system.capture = nullptr;
    if (old && IsWindow(old))
        sendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    return ws().capture;
}
