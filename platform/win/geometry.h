#pragma once
// Window geometry: the non-client frame a style gives, and the window and client rectangles
// in screen coordinates.

#include "platform/win/window.h"

namespace kavo::win {

constexpr int kCaptionHeight = 18;
constexpr int kBorderWidth = 1;
constexpr int kDialogFrameWidth = 3;
constexpr int kSizingFrameWidth = 4;
constexpr int kEdgeWidth = 2;
constexpr int kScrollBarWidth = 16;

// The parts of a window's non-client frame, from the outside in.
struct FrameParts {
    enum class Outer { None, Border, DialogFrame, SizingFrame };
    Outer outer = Outer::None;
    int outerWidth = 0;
    int edgeWidth = 0; // WS_EX_CLIENTEDGE (2) or WS_EX_STATICEDGE (1), inside the caption
    bool caption = false;
    bool verticalScrollBar = false;
    bool horizontalScrollBar = false;
};
FrameParts frameParts(DWORD style, DWORD exStyle);
// The widths of the frame on each side (the caption is part of `top`).
RECT frameInsets(DWORD style, DWORD exStyle);
bool hasCaption(DWORD style);
// The client area relative to the window's top-left corner.
RECT clientRectInWindow(const Window& w);
RECT windowRectOnScreen(const Window& w);
RECT clientRectOnScreen(const Window& w);
POINT clientOriginOnScreen(const Window& w);
// Where the client area of the window's parent lies on the screen: the origin of the
// coordinates of `w.rect` ({0, 0} for the desktop, whose rectangle is in screen coordinates).
POINT parentOriginOnScreen(const Window& w);
// The window's client origin on the screen, given its parent's (from parentOriginOnScreen),
// for walks down the tree that carry each parent's origin to its children.
POINT clientOriginFrom(const Window& w, POINT parentOrigin);

RECT intersect(const RECT& a, const RECT& b);
RECT unite(const RECT& a, const RECT& b);
bool isEmpty(const RECT& r);
RECT offset(RECT r, int dx, int dy);
bool contains(const RECT& r, POINT p);

} // namespace kavo::win
