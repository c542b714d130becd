// Showing, moving, sizing and stacking windows; coordinates and hit-testing.
#include "platform/win/geometry.h"
#include "platform/win/state.h"

#include <algorithm>

using namespace kavo;
using namespace kavo::win;

namespace {

bool isTopLevelWindow(const Window& w) {
    return w.parent == ws().desktop;
}

// The next visible top-level window that may take the activation when `leaving` goes.
HWND nextActivatable(HWND leaving) {
    Window* desktop = findWindow(ws().desktop);
    // The list runs from the topmost window down, so the activation goes to the highest window
    // that is visible, enabled and not being destroyed.
    for (HWND hwnd : desktop->children) {
        Window* w = findWindow(hwnd);
        if (hwnd != leaving && w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
            !w->destroying)
            return hwnd;
    }
    return nullptr;
}

} // namespace

// The central path for moving, sizing, stacking, showing and hiding; MoveWindow, BringWindowToTop
// and ShowWindow all end here. It asks the window first, applies the change, marks what must be
// repainted, settles the activation and finally reports the result.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowSystem& system = ws();
    Window* w = findWindow(hwnd);
    if (!w || hwnd == system.desktop)
        return FALSE;
    WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
    // Fills in the present position, and below the present size, so the handler of
    // WM_WINDOWPOSCHANGING sees real values instead of ignored arguments.
    if (flags & SWP_NOMOVE) {
        pos.x = w->rect.left;
        pos.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = w->rect.right - w->rect.left;
        pos.cy = w->rect.bottom - w->rect.top;
    }
    pos.cx = std::max(pos.cx, 0);
    pos.cy = std::max(pos.cy, 0);
    // The handler may edit `pos`, so the code after this reads `pos` and its flags, not the
    // original arguments.
    if (!(flags & SWP_NOSENDCHANGING) && !w->destroying)
        sendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // The handler may also have destroyed the window.
    if (!(w = findWindow(hwnd)))
        return FALSE;

    bool wasVisible = isReallyVisible(*w);
    // The old area and visibility must be read before the rectangle and style change; they tell
    // what the window uncovers.
    RECT oldArea = windowRectOnScreen(*w);
    RECT oldRect = w->rect;
    // For a window at {10,10,110,60}, SWP_NOSIZE with x 30 and y 10 gives {30,10,130,60}: moved,
    // but not resized.
    RECT newRect{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    bool resized = (newRect.right - newRect.left) != (oldRect.right - oldRect.left) ||
                   (newRect.bottom - newRect.top) != (oldRect.bottom - oldRect.top);
    w->rect = newRect;
    bool restacked = false;
    if (!(pos.flags & SWP_NOZORDER)) {
        std::vector<HWND> before = findWindow(w->parent)->children;
        relinkZOrder(*w, pos.hwndInsertAfter);
        // Comparing the lists tells a real change of order from a request that left the window
        // where it was, which needs no repaint.
        restacked = before != findWindow(w->parent)->children;
    }
    // Showing a visible window or hiding a hidden one does not count as a change.
    bool shown = (pos.flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE);
    bool hidden = (pos.flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE);
    if (shown)
        w->style |= WS_VISIBLE;
    if (hidden)
        w->style &= ~WS_VISIBLE;
    if (pos.flags & SWP_FRAMECHANGED)
        w->frameDirty = true;

    bool nowVisible = isReallyVisible(*w);
    bool changed = moved || resized || restacked || shown || hidden;
    if (!(pos.flags & SWP_NOREDRAW) && changed) {
        // The parent repaints the area the window used to cover. As it does so, its BeginPaint
        // invalidates the other windows lying there.
        if (wasVisible)
            invalidateScreenArea(w->parent, oldArea);
        if (nowVisible) {
            w->frameDirty = true;
            invalidateClient(*w, nullptr, true);
        }
    }

    bool topLevel = isTopLevelWindow(*w);
    // A hidden window must not stay active, so the activation passes to the next suitable
    // top-level window, or to none.
    if (hidden && topLevel && system.active == hwnd)
        activateWindow(nextActivatable(hwnd), WA_ACTIVE);
    // `w` is not used from here on: activating windows can run handlers that destroy this one,
    // hence the IsWindow checks.
    if (!(pos.flags & SWP_NOACTIVATE) && nowVisible && topLevel && system.active != hwnd &&
        IsWindow(hwnd))
        activateWindow(hwnd, WA_ACTIVE);

    WINDOWPOS done = pos;
    done.x = newRect.left;
    done.y = newRect.top;
    // The flags in the final message state what really happened, so a move to the same place is
    // reported as SWP_NOMOVE.
    if (!moved)
        done.flags |= SWP_NOMOVE;
    if (!resized)
        done.flags |= SWP_NOSIZE;
    if (IsWindow(hwnd))
        sendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Returns whether the window was visible before the call, not whether it worked.
BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = findWindow(hwnd);
    if (!w || hwnd == ws().desktop)
        return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    UINT flags = SWP_NOMOVE | SWP_NOSIZE;
    if (command == SW_HIDE) {
        if (!wasVisible)
            return FALSE;
        sendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     flags | SWP_HIDEWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
        return wasVisible;
    }
    // Child windows are never activated by being shown, whatever the command.
    bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                    command != SW_SHOWMINNOACTIVE && !(w->style & WS_CHILD);
    if (!activate)
        flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    if (!wasVisible) {
        sendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        // The WM_SHOWWINDOW handler may have destroyed the window.
        if (!IsWindow(hwnd))
            return FALSE;
    }
    // A window that is already visible and is not to be activated needs nothing more.
    if (!wasVisible || activate)
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, flags | SWP_SHOWWINDOW);
    return wasVisible;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = findWindow(hwnd);
    if (!w || !rect)
        return FALSE;
    RECT client = clientRectInWindow(*w);
    *rect = {0, 0, client.right - client.left, client.bottom - client.top};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = findWindow(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = windowRectOnScreen(*w);
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* w = findWindow(hwnd);
    if (!w || !point)
        return FALSE;
    POINT origin = clientOriginOnScreen(*w);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    Window* w = findWindow(hwnd);
    if (!w || !point)
        return FALSE;
    POINT origin = clientOriginOnScreen(*w);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// A null window stands for screen coordinates, since its origin stays (0,0). With client origins
// (100,50) and (30,20) the shift is (70,30), so the point (5,5) becomes (75,35). The result packs
// the shift into two signed 16-bit halves; 0 can mean failure or no shift at all.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a{0, 0}, b{0, 0};
    if (from && !ClientToScreen(from, &a))
        return 0;
    if (to && !ClientToScreen(to, &b))
        return 0;
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(WORD(SHORT(dx)), WORD(SHORT(dy)));
}

// Turns a wanted client rectangle into the window rectangle around it. With insets of 3, 22, 3 and
// 3 and no menu, {0,0,200,100} becomes {-3,-22,203,103}.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect)
        return FALSE;
    // Scroll bars are left out of the calculation, so a caller that wants them must add their size
    // itself.
    RECT insets = frameInsets(style & ~(WS_VSCROLL | WS_HSCROLL), exStyle);
    rect->left -= insets.left;
    rect->top -= insets.top + (menu ? GetSystemMetrics(SM_CYMENU) : 0);
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

namespace kavo::win {

// The deepest visible window under the screen point, skipping disabled child windows (their
// parent takes the point, as on Windows); disabled top-level windows are returned.
HWND hitWindow(POINT point, const std::vector<HWND>& passed) {
    WindowSystem& system = ws();
    Window* desktop = findWindow(system.desktop);
    HWND found = system.desktop;
    const std::vector<HWND>* level = &desktop->children;
    for (bool descended = true; descended;) {
        descended = false;
        for (HWND hwnd : *level) {
            Window* w = findWindow(hwnd);
            if (!w || !(w->style & WS_VISIBLE) || !contains(windowRectOnScreen(*w), point))
                continue;
            // A window in `passed` is skipped with all its children, which lets the search reach
            // what lies beneath it.
            if (std::find(passed.begin(), passed.end(), hwnd) != passed.end())
                continue;
            if ((w->style & WS_CHILD) && (w->style & WS_DISABLED))
                continue;
            found = hwnd;
            // A point on the frame belongs to the window itself; children are searched only when
            // the point is in the client area.
            if (contains(clientRectOnScreen(*w), point)) {
                level = &w->children;
                descended = true;
            }
            // The first match is the topmost one, so lower siblings are not tried even if none of
            // its children contains the point.
            break;
        }
    }
    return found;
}

// Finds the window that gets the mouse and its hit-test code. A window answering HTTRANSPARENT is
// added to `passed` and the search starts over, so each round has one window fewer and the desktop
// ends it at the latest.
MouseHit mouseTarget(POINT point) {
    WindowSystem& system = ws();
    std::vector<HWND> passed;
    for (;;) {
        HWND hwnd = hitWindow(point, passed);
        Window* w = findWindow(hwnd);
        // The desktop and disabled windows are not asked.
        if (!w || hwnd == system.desktop || (w->style & WS_DISABLED))
            return {hwnd, w ? hitTestAt(*w, point) : HTNOWHERE};
        LRESULT code = sendMessage(hwnd, WM_NCHITTEST, 0,
                                   MAKELPARAM(WORD(SHORT(point.x)), WORD(SHORT(point.y))));
        // A window destroyed by its own hit test ends the search too, so the returned handle may
        // no longer be valid.
        if (code != HTTRANSPARENT || !IsWindow(hwnd))
            return {hwnd, int(code)};
        passed.push_back(hwnd);
    }
}

} // namespace kavo::win

HWND WindowFromPoint(POINT point) {
    HWND hwnd = mouseTarget(point).hwnd;
    Window* w = findWindow(hwnd);
    // Disabled child windows were skipped during the search, so the disabled window turned into
    // null here is normally a top-level one.
    return w && (w->style & WS_DISABLED) && hwnd != ws().desktop ? nullptr : hwnd;
}

// Looks at direct children only, topmost first. `point` is in client coordinates of the parent:
// outside the client area the result is null, inside it but over no child it is the parent.
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
    Window* p = findWindow(parent);
    if (!p)
        return nullptr;
    RECT client = clientRectInWindow(*p);
    if (!contains({0, 0, client.right - client.left, client.bottom - client.top}, point))
        return nullptr;
    POINT screen = point;
    // Child rectangles are compared on the screen, so the point is converted once before the loop.
    ClientToScreen(parent, &screen);
    for (HWND hwnd : p->children) {
        Window* w = findWindow(hwnd);
        if (!w || ((flags & CWP_SKIPINVISIBLE) && !(w->style & WS_VISIBLE)) ||
            ((flags & CWP_SKIPDISABLED) && (w->style & WS_DISABLED)) ||
            ((flags & CWP_SKIPTRANSPARENT) && (w->exStyle & WS_EX_TRANSPARENT)))
            continue;
        if (contains(windowRectOnScreen(*w), screen))
            return hwnd;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
    return ChildWindowFromPointEx(parent, point, CWP_ALL);
}
