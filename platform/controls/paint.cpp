/*
 * Gives the control windows their shared drawing, parent messaging and geometry, keeping no state
 * between calls. The fills are the base layer: bevel draws its four lines with fillSysColor, and
 * both edge styles and the frame are calls to bevel. Rectangles are half-open throughout, so the
 * last pixel column is right - 1 and the last row bottom - 1.
 */
#include "platform/controls/paint.h"

namespace kavo::controls {

HBRUSH requestColors(HWND hwnd, HDC hdc, UINT ctlColor) {
    HWND parent = GetParent(hwnd);
    if (parent) {
        auto brush = reinterpret_cast<HBRUSH>(SendMessage(
            parent, ctlColor, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd)));
        if (brush) {
            return brush;
        }
    }
    const bool field = ctlColor == WM_CTLCOLOREDIT || ctlColor == WM_CTLCOLORLISTBOX;
    const int back = field ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(back));
    // A system brush belongs to Windows, so callers must not delete what this function returns.
    return GetSysColorBrush(back);
}

void notifyParent(HWND hwnd, WORD code) {
    if (HWND parent = GetParent(hwnd)) {
        // The id goes in the low word and the code in the high word. SendMessage returns only
        // after the parent has handled the notification.
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(hwnd)), code),
                    reinterpret_cast<LPARAM>(hwnd));
    }
}

void fillColor(HDC hdc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    // The brush is created for this one call and would leak a GDI object on each fill if it were
    // not deleted.
    DeleteObject(brush);
}

void fillSysColor(HDC hdc, const RECT& rect, int colorIndex) {
    FillRect(hdc, &rect, GetSysColorBrush(colorIndex));
}

namespace {

// The top and left lines in one colour, the bottom and right lines in another.
void bevel(HDC hdc, const RECT& r, int topLeft, int bottomRight) {
    // Insetting a rectangle two pixels wide leaves width 0, for which the line rectangles below
    // would be inverted.
    if (r.right - r.left <= 0 || r.bottom - r.top <= 0) {
        return;
    }
    // The top and left lines stop one pixel short, so the top-right and bottom-left corners take
    // the bottomRight colour. In a 10 by 10 rectangle the top line covers x 0 to 8 and the bottom
    // line x 0 to 9.
    fillSysColor(hdc, {r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    fillSysColor(hdc, {r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    fillSysColor(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    fillSysColor(hdc, {r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

RECT inset(const RECT& r, int by) {
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

} // namespace

void drawRaisedEdge(HDC hdc, const RECT& rect) {
    bevel(hdc, rect, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
    bevel(hdc, inset(rect, 1), COLOR_3DLIGHT, COLOR_BTNSHADOW);
}

void drawSunkenEdge(HDC hdc, const RECT& rect) {
    bevel(hdc, rect, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    bevel(hdc, inset(rect, 1), COLOR_3DDKSHADOW, COLOR_3DLIGHT);
}

void drawFrame(HDC hdc, const RECT& rect, int colorIndex) {
    bevel(hdc, rect, colorIndex, colorIndex);
}

void drawFocusDots(HDC hdc, const RECT& r) {
    const COLORREF color = GetSysColor(COLOR_WINDOWTEXT);
    // Every second pixel is set, so a width of 5 gets dots at x 0, 2 and 4.
    for (LONG x = r.left; x < r.right; x += 2) {
        SetPixel(hdc, x, r.top, color);
        SetPixel(hdc, x, r.bottom - 1, color);
    }
    for (LONG y = r.top; y < r.bottom; y += 2) {
        SetPixel(hdc, r.left, y, color);
        SetPixel(hdc, r.right - 1, y, color);
    }
}

RECT clientRect(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

POINT pointOf(LPARAM lParam) {
    // The macros sign-extend each half, which keeps negative coordinates negative.
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

bool contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

DWORD styleOf(HWND hwnd) {
    return DWORD(GetWindowLongPtr(hwnd, GWL_STYLE));
}

int textHeight(HDC hdc) {
    // Zeroed first, so a failed query yields height 0.
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    return tm.tmHeight;
}

} // namespace kavo::controls
