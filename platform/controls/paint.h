#pragma once
// Drawing and notification helpers that the control windows share: the colour request to
// the parent, classic three-dimensional edges in the system colours, the focus rectangle,
// text in the control's font.

#include "platform/win32.h"

#include <string_view>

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

// Selects the control's font (none: the DC keeps its default) and puts the previous one back.
class FontScope {
public:
    FontScope(HDC hdc, HFONT font);
    ~FontScope();
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    HDC m_hdc;
    HGDIOBJ m_previous = nullptr;
};

// A DC of the window's client area, released on leaving the scope.
class ClientDC {
public:
    explicit ClientDC(HWND hwnd);
    ~ClientDC();
    ClientDC(const ClientDC&) = delete;
    ClientDC& operator=(const ClientDC&) = delete;
    HDC get() const { return m_hdc; }

private:
    HWND m_hwnd;
    HDC m_hdc;
};

RECT clientRect(HWND hwnd);
POINT pointOf(LPARAM lParam);
bool contains(const RECT& rect, POINT point);
DWORD styleOf(HWND hwnd);
int textHeight(HDC hdc);

} // namespace kavo::controls
