// Update regions, WM_PAINT generation, BeginPaint/EndPaint and window device contexts.
//
// Painting order is bottom to top: the desktop, then each window before its children and
// lower siblings before higher ones. Window DCs clip to one rectangle (the window's visible
// part within its ancestors), so a window may paint over siblings above it or its own
// children; whatever a window paints over (at BeginPaint, or when a DC from GetDC or
// GetWindowDC is released) is invalidated and painted again after it, so after a pump the
// screen shows every window as it painted itself.
#include "platform/win/painting.h"

#include "platform/gdi/dc.h"
#include "platform/win/geometry.h"
#include "platform/win/state.h"
#include "platform/win/window_system.h"
#include "platform/win32.h"

#include <algorithm>
#include <set>
#include <type_traits>

using namespace kavo;
using namespace kavo::win;

namespace kavo::win {

namespace {

bool hasFrame(const Window& w) {
    RECT insets = frameInsets(w.style, w.exStyle);
    return insets.left || insets.top || insets.right || insets.bottom;
}

// A window needs painting for a damaged client area, for a requested internal paint, or for a
// dirty frame. The frame flag counts only where there is a frame, as a frameless window has
// nothing to draw for it.
bool needsPaint(const Window& w) {
    return !isEmpty(w.update) || w.internalPaint || (w.frameDirty && hasFrame(w));
}

// Visits `w` and the visible windows inside it in painting order (nothing when `w` is
// hidden). The visitor is called as visit(Window&), or as visit(Window&, POINT parentOrigin)
// with where the window's parent's client area lies on the screen (see parentOriginOnScreen),
// and returns false to stop the walk; the walk then returns false too. The visitor must not
// create, destroy, reorder or reparent windows: each window's children are read in place.
template <typename Visit> bool visitPaintOrder(Window& w, POINT parentOrigin, Visit& visit) {
    constexpr bool kPlaced = std::is_invocable_v<Visit&, Window&, POINT>;
    if (!(w.style & WS_VISIBLE))
        return true;
    if constexpr (kPlaced) {
        if (!visit(w, parentOrigin))
            return false;
    } else {
        if (!visit(w))
            return false;
    }
    if (w.children.empty())
        return true;
    POINT origin{0, 0};
    if constexpr (kPlaced)
        origin = clientOriginFrom(w, parentOrigin);
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it)
        if (Window* child = findWindow(*it))
            if (!visitPaintOrder(*child, origin, visit))
                return false;
    return true;
}

// Invalidates everything painted after `hwnd` that overlaps `area` (screen coordinates): the
// windows inside it, and at each level up to the desktop the siblings above and all inside
// them. Nothing when `hwnd` is hidden or inside a hidden window, which painting never reaches.
void invalidateAbove(HWND hwnd, const RECT& area) {
    if (isEmpty(area))
        return;
    Window* w = findWindow(hwnd);
    if (!w || !isReallyVisible(*w))
        return;
    auto invalidate = [&area](Window& v, POINT parentOrigin) {
        RECT windowArea = offset(v.rect, parentOrigin.x, parentOrigin.y);
        if (isEmpty(intersect(windowArea, area)))
            return true;
        if (hasFrame(v))
            v.frameDirty = true;
        RECT client = clientRectInWindow(v);
        RECT clientOnScreen = offset(client, windowArea.left, windowArea.top);
        RECT part =
            offset(intersect(clientOnScreen, area), -clientOnScreen.left, -clientOnScreen.top);
        invalidateClient(v, &part, true);
        return true;
    };
    POINT parentOrigin = parentOriginOnScreen(*w);
    POINT origin = clientOriginFrom(*w, parentOrigin);
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (Window* child = findWindow(*it))
            visitPaintOrder(*child, origin, invalidate);
    // Every window is linked into its parent's children, front to back: the siblings before
    // `below` are painted after it, the nearest first.
    Window* below = w;
    for (Window* parent = findWindow(w->parent); parent; parent = findWindow(parent->parent)) {
        auto& siblings = parent->children;
        auto it = std::find(siblings.begin(), siblings.end(), below->handle);
        if (it == siblings.end())
            return;
        while (it != siblings.begin())
            if (Window* sibling = findWindow(*--it))
                visitPaintOrder(*sibling, parentOrigin, invalidate);
        RECT client = clientRectInWindow(*parent);
        parentOrigin.x -= parent->rect.left + client.left;
        parentOrigin.y -= parent->rect.top + client.top;
        below = parent;
    }
}

HDC makeDC(Window& w, bool wholeWindow) {
    POINT origin;
    if (wholeWindow) {
        RECT wr = windowRectOnScreen(w);
        origin = {wr.left, wr.top};
    } else {
        origin = clientOriginOnScreen(w);
    }
    return gdi::createSurfaceDC(screenSurface(), origin, visibleClip(w, wholeWindow), w.handle);
}

} // namespace

// WS_VISIBLE on the window alone is not enough: one hidden ancestor makes it invisible.
bool isReallyVisible(const Window& w) {
    const Window* p = &w;
    while (p) {
        if (!(p->style & WS_VISIBLE))
            return false;
        p = findWindow(p->parent);
    }
    return true;
}

RECT visibleClip(const Window& w, bool wholeWindow) {
    if (!(w.style & WS_VISIBLE))
        return {0, 0, 0, 0};
    // One climb to the desktop: `clip` is kept in the client coordinates of the parent of
    // the window reached, and narrowed to each ancestor's client area on the way.
    RECT clip = w.rect;
    if (!wholeWindow) {
        RECT client = clientRectInWindow(w);
        clip = offset(client, w.rect.left, w.rect.top);
    }
    for (const Window* p = findWindow(w.parent); p; p = findWindow(p->parent)) {
        if (!(p->style & WS_VISIBLE))
            return {0, 0, 0, 0};
        RECT client = offset(clientRectInWindow(*p), p->rect.left, p->rect.top);
        clip = intersect(offset(clip, client.left, client.top), client);
    }
    return intersect(clip, screenSurface().bounds());
}

// Adds to the update region, which is a single rectangle, so two distant parts grow into the
// rectangle around both. A null rectangle means the whole client area. In a 100 by 50 client,
// {-10,10,40,80} is first cut to {0,10,40,50}.
void invalidateClient(Window& w, const RECT* clientRect, bool erase) {
    RECT client = clientRectInWindow(w);
    RECT bounds{0, 0, client.right - client.left, client.bottom - client.top};
    RECT r = clientRect ? intersect(*clientRect, bounds) : bounds;
    if (isEmpty(r))
        return;
    w.update = unite(w.update, r);
    // Once an erase is requested, later calls without one do not cancel it.
    w.updateErase = w.updateErase || erase;
}

// Takes screen coordinates and marks this one window, not its children. They follow when the
// window's BeginPaint invalidates what it paints over.
void invalidateScreenArea(HWND hwnd, RECT area) {
    Window* w = findWindow(hwnd);
    if (!w || !isReallyVisible(*w))
        return;
    if (hasFrame(*w) && !isEmpty(intersect(windowRectOnScreen(*w), area)))
        w->frameDirty = true;
    POINT origin = clientOriginOnScreen(*w);
    RECT part = offset(intersect(clientRectOnScreen(*w), area), -origin.x, -origin.y);
    invalidateClient(*w, &part, true);
}

HWND windowToPaint(HWND filter) {
    if (filter) {
        Window* w = findWindow(filter);
        return w && isReallyVisible(*w) && needsPaint(*w) ? filter : nullptr;
    }
    HWND found = nullptr;
    auto firstToPaint = [&found](Window& w) {
        if (!needsPaint(w))
            return true;
        found = w.handle;
        return false;
    };
    if (Window* desktop = findWindow(ws().desktop))
        visitPaintOrder(*desktop, POINT{0, 0}, firstToPaint);
    return found;
}

// Hands the changed areas and the caret to the display. The caret travels as an overlay and is not
// drawn into the surface, so blinking does not cause any window to repaint.
void presentScreen() {
    WindowSystem& system = ws();
    display::Overlay overlay;
    if (system.caret.lit())
        if (Window* owner = findWindow(system.caret.owner())) {
            POINT origin = clientOriginOnScreen(*owner);
            POINT pos = system.caret.position();
            SIZE size = system.caret.size();
            RECT r{origin.x + pos.x, origin.y + pos.y, origin.x + pos.x + size.cx,
                   origin.y + pos.y + size.cy};
            // Cuts the caret to the visible part of its owner; if nothing is left, no caret is
            // shown.
            r = intersect(r, visibleClip(*owner, false));
            if (!isEmpty(r))
                overlay.caret = r;
        }
    auto sameCaret = [&] {
        if (overlay.caret.has_value() != system.presentedCaret.has_value())
            return false;
        return !overlay.caret || EqualRect(&*overlay.caret, &*system.presentedCaret);
    };
    // Nothing was drawn and the caret is as last shown, so there is no work for the display.
    if (system.damage.empty() && sameCaret())
        return;
    std::vector<RECT> changed;
    // The swap empties the shared list before presenting, so damage recorded from here on is kept
    // for the next call.
    changed.swap(system.damage);
    system.presentedCaret = overlay.caret;
    displayOf(system).present(overlay, changed);
}

} // namespace kavo::win

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    Window* w = windowOrError(hwnd);
    if (!w || !paint)
        return nullptr;
    bool frame = w->frameDirty && hasFrame(*w);
    w->frameDirty = false;
    if (frame) {
        sendMessage(hwnd, WM_NCPAINT, 1, 0);
        if (!(w = findWindow(hwnd)))
            return nullptr;
    }
    RECT client = clientRectInWindow(*w);
    RECT update =
        intersect(w->update, {0, 0, client.right - client.left, client.bottom - client.top});
    bool erase = w->updateErase;
    w->update = {0, 0, 0, 0};
    w->updateErase = false;
    w->internalPaint = false;

    POINT origin = clientOriginOnScreen(*w);
    RECT updateScreen = offset(update, origin.x, origin.y);
    // The DC clips to the update area within the window's visible client area.
    RECT clip = intersect(updateScreen, visibleClip(*w, false));
    RECT painted = frame ? unite(clip, visibleClip(*w, true)) : clip;
    invalidateAbove(hwnd, painted);

    HDC hdc = gdi::createSurfaceDC(screenSurface(), origin, clip, hwnd);
    ws().paintDCs.insert(hdc);
    *paint = PAINTSTRUCT{};
    paint->hdc = hdc;
    paint->rcPaint = update;
    if (erase)
        paint->fErase =
            sendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    markScreenDirty(painted);
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint)
        return FALSE;
    ReleaseDC(hwnd, paint->hdc);
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    WindowSystem& system = ws();
    // A null window marks the desktop alone. The windows over it are invalidated once the desktop
    // itself calls BeginPaint.
    if (!hwnd) {
        Window* desktop = findWindow(system.desktop);
        invalidateClient(*desktop, nullptr, true);
        return TRUE;
    }
    Window* w = windowOrError(hwnd);
    if (!w)
        return FALSE;
    invalidateClient(*w, rect, erase);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = windowOrError(hwnd);
    if (!w)
        return FALSE;
    if (!rect) {
        w->update = {0, 0, 0, 0};
        w->updateErase = false;
        w->internalPaint = false;
        return TRUE;
    }
    RECT rest;
    // The region must stay one rectangle, so only a full-width or full-height strip at an edge can
    // be removed. From {0,0,100,100}, validating {0,0,100,40} leaves {0,40,100,100}, while
    // validating {20,20,40,40} changes nothing.
    SubtractRect(&rest, &w->update, rect);
    w->update = rest;
    if (isEmpty(w->update))
        w->updateErase = false;
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    if (!windowOrError(hwnd))
        return FALSE;
    std::set<HWND> painted;
    for (;;) {
        // A paint handler may change the tree: each window to paint is looked for afresh.
        Window* w = findWindow(hwnd);
        if (!w || !isReallyVisible(*w))
            return TRUE;
        HWND next = nullptr;
        auto firstUnpainted = [&](Window& v) {
            if (!needsPaint(v) || painted.count(v.handle))
                return true;
            next = v.handle;
            return false;
        };
        visitPaintOrder(*w, POINT{0, 0}, firstUnpainted);
        if (!next)
            return TRUE;
        painted.insert(next);
        sendMessage(next, WM_PAINT, 0, 0);
    }
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    Window* w = windowOrError(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        *rect = w->update;
    return !isEmpty(w->update);
}

HDC GetDC(HWND hwnd) {
    Window* w = windowOrError(hwnd ? hwnd : ws().desktop);
    return w ? makeDC(*w, false) : nullptr;
}

HDC GetWindowDC(HWND hwnd) {
    Window* w = windowOrError(hwnd ? hwnd : ws().desktop);
    return w ? makeDC(*w, true) : nullptr;
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    gdi::DeviceContext* dc = gdi::lookupDC(hdc);
    if (!dc || dc->type != gdi::DeviceContext::Type::Window)
        return 0;
    WindowSystem& system = ws();
    bool fromBeginPaint = system.paintDCs.erase(hdc) > 0;
    // Windows above the drawing are repainted after it. DCs from BeginPaint had this done already,
    // and desktop DCs are left out so that drawing made over the whole screen is not painted over
    // at once.
    if (!fromBeginPaint && dc->window && dc->window != system.desktop)
        invalidateAbove(dc->window, dc->clip);
    // Whatever the DC drew lies inside the part of the screen it was given.
    RECT drawable = dc->deviceClip;
    // `dc` must not be used after this, so the drawable area was copied beforehand.
    DeleteDC(hdc);
    markScreenDirty(drawable);
    return 1;
}

HWND WindowFromDC(HDC hdc) {
    gdi::DeviceContext* dc = gdi::lookupDC(hdc);
    return dc ? dc->window : nullptr;
}
