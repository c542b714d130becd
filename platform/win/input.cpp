// Raw input to window messages: the journal-record hooks see each event first; mouse input
// goes to the capture window or the window under the cursor, keys to the focus window (or
// the active window as system keys when nothing has the focus). Disabled windows get none.
#include "platform/win/geometry.h"
#include "platform/win/keyboard_layout.h"
#include "platform/win/state.h"
#include "platform/win/window_system.h"

#include <algorithm>
#include <cstdlib>

using namespace kavo;
using namespace kavo::win;
using display::InputEvent;
using display::InputKind;
using display::MouseButton;

namespace {

// In the units of now(); the limit is inclusive, so a second press exactly 500 after the first
// still counts.
constexpr std::int64_t kDoubleClickTime = 500;
constexpr int kDoubleClickHalfBox = 2; // SM_CXDOUBLECLK and SM_CYDOUBLECLK are 4

bool keyDown(const KeyStates& keys, int vk) {
    return keys.async[std::size_t(vk)] & KeyStates::kDown;
}

// The toggle bit flips only when a key goes from up to down, so a repeated down leaves it alone.
// Pressing and releasing Caps Lock twice gives toggled and down, toggled, down, then zero.
void setAsync(KeyStates& keys, int vk, bool down) {
    BYTE& state = keys.async[std::size_t(vk) & 0xFF];
    if (down && !(state & KeyStates::kDown))
        state ^= KeyStates::kToggled;
    state = BYTE((state & KeyStates::kToggled) | (down ? KeyStates::kDown : 0));
}

// Reads the asynchronous table, which injectMouse updates first: a button's down message therefore
// carries its own MK_ flag and its up message does not.
WPARAM mouseKeys(const KeyStates& keys) {
    WPARAM flags = 0;
    if (keyDown(keys, VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (keyDown(keys, VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (keyDown(keys, VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (keyDown(keys, VK_SHIFT))
        flags |= MK_SHIFT;
    if (keyDown(keys, VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

int buttonKey(MouseButton b) {
    return b == MouseButton::Left ? VK_LBUTTON : b == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON;
}

// Each button's messages are consecutive: up is down plus 1 and double click is down plus 2.
// injectMouse and doubleClickOrDown compute the other two from this value.
UINT downMessage(MouseButton b) {
    return b == MouseButton::Left    ? WM_LBUTTONDOWN
           : b == MouseButton::Right ? WM_RBUTTONDOWN
                                     : WM_MBUTTONDOWN;
}

// A disabled ancestor blocks the windows inside it too, so the walk climbs the parents until the
// desktop or a handle that names no window.
bool acceptsInput(HWND hwnd) {
    WindowSystem& system = ws();
    if (!hwnd || hwnd == system.desktop || !IsWindow(hwnd))
        return false;
    for (Window* w = findWindow(hwnd); w && w->handle != system.desktop; w = findWindow(w->parent))
        if (w->style & WS_DISABLED)
            return false;
    return true;
}

// Turns a press into a double click when the same button hit the same window soon enough and near
// enough, and the window's class has CS_DBLCLKS. Otherwise this press becomes the first half of a
// possible pair.
UINT doubleClickOrDown(WindowSystem& system, HWND target, UINT down, POINT pt, std::int64_t time) {
    ClickMemory& last = system.lastClick;
    // The box is inclusive on both sides: after a press at x = 100, a second one from 98 to 102
    // matches.
    bool repeat = last.valid && last.downMessage == down && last.hwnd == target &&
                  time - last.time <= kDoubleClickTime &&
                  std::abs(pt.x - last.point.x) <= kDoubleClickHalfBox &&
                  std::abs(pt.y - last.point.y) <= kDoubleClickHalfBox;
    Window* w = findWindow(target);
    if (repeat && w && (w->windowClass->style & CS_DBLCLKS)) {
        // Forgetting the pair makes a third quick press an ordinary one instead of another double
        // click.
        last.valid = false;
        return down + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
    }
    last = ClickMemory{down, target, pt, time, true};
    return down;
}

// Updates the cursor and button state, picks the target, lets the hooks record the event, then
// sends the activation and cursor messages before it posts the mouse message itself. The sent
// messages run window procedures at once, so the target has to be checked again after them.
void injectMouse(const InputEvent& event) {
    WindowSystem& system = ws();
    std::int64_t time = now();
    gdi::Surface& screen = screenSurface();
    // A wheel event leaves the cursor where it is, and its own point is not used. Other points are
    // clamped to the screen, so x = 900 on a width of 800 becomes 799; the inner max keeps the
    // bounds in order for an empty screen.
    if (event.kind != InputKind::Wheel)
        system.cursorPos = {std::clamp<LONG>(event.point.x, 0, std::max(screen.width() - 1, 0)),
                            std::clamp<LONG>(event.point.y, 0, std::max(screen.height() - 1, 0))};
    POINT pt = system.cursorPos;

    UINT raw = WM_MOUSEMOVE;
    if (event.kind == InputKind::ButtonDown || event.kind == InputKind::ButtonUp) {
        // The state changes even if no window takes the event, so a button released over a
        // disabled window does not stay down.
        setAsync(system.keys, buttonKey(event.button), event.kind == InputKind::ButtonDown);
        raw = downMessage(event.button) + (event.kind == InputKind::ButtonUp ? 1 : 0);
    } else if (event.kind == InputKind::Wheel) {
        raw = WM_MOUSEWHEEL;
    }

    // The window under the mouse answers where the point lies on it (WM_NCHITTEST); outside
    // its client area (and without capture) the mouse messages are the non-client ones.
    HWND target = system.capture;
    // With a capture window this stays HTCLIENT, so the capturing window gets client messages
    // wherever the cursor is.
    int hit = HTCLIENT;
    // Without capture the wheel follows the focus, not the cursor; only when nothing has the focus
    // does it fall through to the window under the cursor.
    if (!target && raw == WM_MOUSEWHEEL && system.focus) {
        target = system.focus;
        if (Window* w = findWindow(target))
            hit = hitTestAt(*w, pt);
    } else if (!target) {
        MouseHit found = mouseTarget(pt);
        target = found.hwnd;
        hit = found.hitCode;
    }
    // The hooks get the raw message: the second press of a double click is recorded as a plain
    // button down.
    system.hooks.record(EVENTMSG{raw, UINT(pt.x), UINT(pt.y), DWORD(time), target});
    if (!acceptsInput(target))
        return;
    UINT message = raw;
    bool eat = false;
    if (event.kind == InputKind::ButtonDown) {
        message = doubleClickOrDown(system, target, raw, pt, time);
        HWND root = rootWindow(target);
        // Only a press in a top-level window that is not yet active asks about activation. An
        // answer of 0 counts as MA_ACTIVATE, and the two "eat" answers drop the press after the
        // question is settled.
        if (!system.capture && root != system.active) {
            LRESULT answer = sendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root),
                                         MAKELPARAM(WORD(SHORT(hit)), WORD(raw)));
            if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT || answer == 0)
                activateWindow(root, WA_CLICKACTIVE);
            eat = answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
        }
    }
    if (!system.capture && IsWindow(target))
        sendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                    MAKELPARAM(WORD(SHORT(hit)), WORD(raw)));
    // The procedures called above may have destroyed the target.
    if (eat || !IsWindow(target))
        return;

    MSG msg{target, message, mouseKeys(system.keys), 0, DWORD(time), pt};
    if (message != WM_MOUSEWHEEL && hit != HTCLIENT) {
        // The non-client messages keep the order of the client ones, so an offset converts them:
        // WM_LBUTTONDOWN 0x201 - 0x200 + 0xA0 = 0xA1, WM_NCLBUTTONDOWN. They carry the hit code
        // instead of the key flags, and screen coordinates.
        msg.message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        msg.wParam = WPARAM(hit);
        msg.lParam = MAKELPARAM(WORD(SHORT(pt.x)), WORD(SHORT(pt.y)));
    } else if (message == WM_MOUSEWHEEL) {
        // The low word keeps the key flags and the high word holds the signed delta: -120 is
        // stored as 0xFF88.
        msg.wParam = MAKEWPARAM(WORD(msg.wParam), WORD(SHORT(event.wheelDelta)));
        msg.lParam = MAKELPARAM(WORD(SHORT(pt.x)), WORD(SHORT(pt.y)));
    } else {
        POINT client = pt;
        // Under capture the client coordinates can be negative; the SHORT casts keep them as
        // signed words.
        ScreenToClient(target, &client);
        msg.lParam = MAKELPARAM(WORD(SHORT(client.x)), WORD(SHORT(client.y)));
    }
    system.queue.postInput(msg);
}

void injectKey(const InputEvent& event) {
    WindowSystem& system = ws();
    std::int64_t time = now();
    int vk = event.virtualKey & 0xFF;
    bool down = event.kind == InputKind::KeyDown;
    // Has to be read before setAsync overwrites it; it becomes bit 30 of lParam, which tells
    // auto-repeat from a first press.
    bool wasDown = keyDown(system.keys, vk);
    setAsync(system.keys, vk, down);
    bool alt = keyDown(system.keys, VK_MENU);
    bool control = keyDown(system.keys, VK_CONTROL);
    // Ctrl with Alt makes ordinary keys, not system ones. Alt is named itself because its release
    // has already cleared `alt` here.
    bool sys = (alt && !control) || vk == VK_F10 || vk == VK_MENU;

    HWND target = system.focus;
    if (!target) {
        target = system.active;
        sys = true;
    }
    UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    // Repeat count 1, scan code in bits 16 to 23, extended in 24, Alt in 29, previously down in
    // 30, released in 31. Releasing a key with scan code 0x1E gives 0xC01E0001.
    LPARAM lParam = 1 | (LPARAM(event.scanCode & 0xFF) << 16) | (event.extended ? 1 << 24 : 0) |
                    (alt ? 1 << 29 : 0);
    if (wasDown)
        lParam |= LPARAM(1) << 30;
    if (!down)
        lParam |= LPARAM(1) << 31;
    lParam = LPARAM(DWORD(lParam));

    // The journal form packs the scan code above the virtual key: 'A' with scan code 0x1E is
    // 0x1E41.
    system.hooks.record(EVENTMSG{message, UINT(vk | ((event.scanCode & 0xFF) << 8)),
                                 UINT(1 | (event.extended ? 0x8000 : 0)), DWORD(time), target});
    if (!acceptsInput(target))
        return;
    system.queue.postInput(MSG{target, message, WPARAM(vk), lParam, DWORD(time), system.cursorPos});
}

} // namespace

namespace kavo::win {

void injectInput(const InputEvent& event) {
    if (event.kind == InputKind::KeyDown || event.kind == InputKind::KeyUp)
        injectKey(event);
    else
        injectMouse(event);
}

} // namespace kavo::win

// The result tells whether the message was a key press, not whether a character came of it: an
// arrow key returns TRUE and posts nothing.
BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    KeyModifiers modifiers;
    modifiers.shift = GetKeyState(VK_SHIFT) < 0;
    // Ctrl is ignored for system keys, so they give the plain character rather than a control
    // code.
    modifiers.control = msg->message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0;
    modifiers.capsLock = GetKeyState(VK_CAPITAL) & 1;
    if (auto c = characterOfKey(int(msg->wParam), modifiers)) {
        UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
        // The character is posted rather than sent, so the key message is dispatched before it is
        // handled.
        PostMessage(msg->hwnd, charMessage, WPARAM(BYTE(*c)), msg->lParam);
    }
    return TRUE;
}

namespace {

// The left and right variants share the entry of the generic key, so a query for VK_RSHIFT also
// answers for the left one.
int genericKey(int vk) {
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return vk & 0xFF;
    }
}

// The down flag lands in the sign bit, which is why callers can test for a negative result.
SHORT keyState(BYTE state) {
    return SHORT(((state & KeyStates::kDown) ? 0x8000 : 0) | (state & KeyStates::kToggled));
}

} // namespace

// Reads the synchronous table; the injection code above changes only the asynchronous one.
SHORT GetKeyState(int virtualKey) {
    return keyState(ws().keys.sync[std::size_t(genericKey(virtualKey))]);
}

// The toggle bit is masked out, leaving 0x8000 or 0.
SHORT GetAsyncKeyState(int virtualKey) {
    return SHORT(keyState(ws().keys.async[std::size_t(genericKey(virtualKey))]) & 0x8000);
}

HHOOK SetWindowsHookEx(int type, HOOKPROC proc, HINSTANCE module, DWORD threadId) {
    return ws().hooks.add(type, proc);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    return ws().hooks.remove(hook) ? TRUE : FALSE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    return ws().hooks.callNext(hook, code, wParam, lParam);
}
