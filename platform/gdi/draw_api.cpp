// Lines and rectangles drawn with the selected pen and brush. Pens draw one pixel wide
// whatever their width; every pen style but PS_NULL draws solid.

#include "platform/gdi/access.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/pen.h"

#include <algorithm>
#include <cstdlib>

namespace kavo::gdi {

namespace {

// The pixel the DC's pen draws, or nothing for the null pen.
std::optional<Pixel> penPixel(const DeviceContext& dc) {
    const Pen* pen = lookup<Pen>(dc.pen);
    if (!pen || pen->style() == PS_NULL)
        return std::nullopt;
    Pixel p = pixelFromColor(pen->color());
    return dc.isMonochrome() ? monoPixel(p) : p;
}

void plot(DeviceContext& dc, int x, int y, Pixel p) {
    const RECT& c = dc.clip;
    if (x >= c.left && x < c.right && y >= c.top && y < c.bottom)
        dc.surface->at(x, y) = p;
}

// A line from (x0, y0) up to but not including (x1, y1), in surface coordinates.
void line(DeviceContext& dc, int x0, int y0, int x1, int y1, Pixel p) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (x0 != x1 || y0 != y1) {
        plot(dc, x0, y0, p);
        int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

} // namespace

} // namespace kavo::gdi

using namespace kavo::gdi;

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->position;
    dc->position = {x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc || !position)
        return FALSE;
    *position = dc->position;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc || !dc->surface)
        return FALSE;
    POINT from = dc->position;
    dc->position = {x, y};
    auto pen = penPixel(*dc);
    if (!pen)
        return TRUE;
    static constexpr int kReach = 1 << 16; // lines reach at most this far from the origin
    auto bound = [](int v) { return std::clamp(v, -kReach, kReach); };
    SurfaceAccess access(*dc, true);
    line(*dc, bound(toSurface(from.x, dc->origin.x)), bound(toSurface(from.y, dc->origin.y)),
         bound(toSurface(x, dc->origin.x)), bound(toSurface(y, dc->origin.y)), *pen);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc || !dc->surface)
        return FALSE;
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    auto pen = penPixel(*dc);
    // The pen outlines [left, right − 1] × [top, bottom − 1]; the brush fills the inside.
    // Without a pen the brush fills [left, right − 1) × [top, bottom − 1).
    RECT inside = pen ? RECT{left + 1, top + 1, right - 1, bottom - 1}
                      : RECT{left, top, right - 1, bottom - 1};
    if (inside.right > inside.left && inside.bottom > inside.top)
        FillRect(hdc, &inside, static_cast<HBRUSH>(dc->brush));
    if (!pen || right - left < 1 || bottom - top < 1)
        return TRUE;
    SurfaceAccess access(*dc, true);
    RECT r{toSurface(left, dc->origin.x), toSurface(top, dc->origin.y),
           toSurface(right, dc->origin.x) - 1, toSurface(bottom, dc->origin.y) - 1};
    RECT drawn = intersect({r.left, r.top, r.right + 1, r.bottom + 1}, dc->clip);
    for (int x = drawn.left; x < drawn.right; ++x) {
        plot(*dc, x, r.top, *pen);
        plot(*dc, x, r.bottom, *pen);
    }
    for (int y = drawn.top; y < drawn.bottom; ++y) {
        plot(*dc, r.left, y, *pen);
        plot(*dc, r.right, y, *pen);
    }
    return TRUE;
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc)
        return CLR_INVALID;
    Pixel p = pixelFromColor(color);
    return colorFromPixel(dc->isMonochrome() ? monoPixel(p) : p);
}
