#pragma once
// Drawing and notification helpers that the control windows share: the colour request to
// the parent, notifications, classic three-dimensional edges in the system colours, the
// focus rectangle and a few geometry helpers.

#include "platform/controls/client_dc.h"
#include "platform/controls/font_scope.h"
#include "platform/win32.h"

namespace kavo::controls {

// Sends the colour request `ctlColor` (WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC, ...) for `hwnd`
// to its parent and returns the brush answered. A parent that answers none gets Windows'
// default colours on the DC: window text on the window colour for edits and lists, window
// text on the button face for the others.
HBRUSH requestColors(HWND hwnd, HDC hdc, UINT ctlColor);

// WM_COMMAND with the control's id and `code` to its parent.
void notifyParent(HWND hwnd, WORD code);

void fillColor(HDC hdc, const RECT& rect, COLORREF color);
void fillSysColor(HDC hdc, const RECT& rect, int colorIndex);

// A raised (button) or sunken (field) edge two pixels wide inside `rect`.
void drawRaisedEdge(HDC hdc, const RECT& rect);
void drawSunkenEdge(HDC hdc, const RECT& rect);
// A one-pixel frame in one system colour.
void drawFrame(HDC hdc, const RECT& rect, int colorIndex);
// The dotted rectangle that marks the focus.
void drawFocusDots(HDC hdc, const RECT& rect);

RECT clientRect(HWND hwnd);
POINT pointOf(LPARAM lParam);
bool contains(const RECT& rect, POINT point);
DWORD styleOf(HWND hwnd);
int textHeight(HDC hdc);

// Answers WM_PAINT for `hwnd`: calls `paint(hdc)` between BeginPaint and EndPaint, so it
// draws the update region only, and returns 0 as the message wants.
template <class Paint> LRESULT paintWindow(HWND hwnd, Paint&& paint) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    paint(hdc);
    EndPaint(hwnd, &ps);
    return 0;
}

} // namespace kavo::controls
