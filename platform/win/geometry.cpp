#include "platform/win/geometry.h"

#include "platform/win/state.h"

#include <algorithm>

namespace kavo::win {

bool hasCaption(DWORD style) {
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits are compared; a test for
    // nonzero would accept a plain border.
    return (style & WS_CAPTION) == WS_CAPTION;
}

FrameParts frameParts(DWORD style, DWORD exStyle) {
    FrameParts parts;
    // The first match wins: a sizing frame hides the other kinds, and a caption brings at least a
    // dialog frame. WS_BORDER counts only when neither applies.
    if (style & WS_THICKFRAME) {
        parts.outer = FrameParts::Outer::SizingFrame;
        parts.outerWidth = kSizingFrameWidth;
    } else if ((exStyle & WS_EX_DLGMODALFRAME) || hasCaption(style) ||
               ((style & WS_DLGFRAME) && !(style & WS_BORDER))) {
        parts.outer = FrameParts::Outer::DialogFrame;
        parts.outerWidth = kDialogFrameWidth;
    } else if (style & WS_BORDER) {
        parts.outer = FrameParts::Outer::Border;
        parts.outerWidth = kBorderWidth;
    }
    // With both edge styles set, the client edge wins.
    parts.edgeWidth = (exStyle & WS_EX_CLIENTEDGE)   ? kEdgeWidth
                      : (exStyle & WS_EX_STATICEDGE) ? kBorderWidth
                                                     : 0;
    parts.caption = hasCaption(style);
    parts.verticalScrollBar = style & WS_VSCROLL;
    parts.horizontalScrollBar = style & WS_HSCROLL;
    return parts;
}

// A captioned window with a client edge and a vertical scroll bar has a frame of 3 + 2 = 5, which
// gives left 5, top 5 + 18 = 23, right 5 + 16 = 21 and bottom 5.
RECT frameInsets(DWORD style, DWORD exStyle) {
    FrameParts parts = frameParts(style, exStyle);
    int frame = parts.outerWidth + parts.edgeWidth;
    RECT insets{frame, frame, frame, frame};
    if (parts.caption)
        insets.top += kCaptionHeight;
    if (parts.verticalScrollBar)
        insets.right += kScrollBarWidth;
    if (parts.horizontalScrollBar)
        insets.bottom += kScrollBarWidth;
    return insets;
}

RECT clientRectInWindow(const Window& w) {
    RECT insets = frameInsets(w.style, w.exStyle);
    LONG width = w.rect.right - w.rect.left;
    LONG height = w.rect.bottom - w.rect.top;
    RECT client{insets.left, insets.top, width - insets.right, height - insets.bottom};
    // A window smaller than its frame gets an empty client area, not an inverted one. With left
    // inset 5, right inset 21 and width 20, the right edge would be -1 and becomes 5.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

POINT parentOriginOnScreen(const Window& w) {
    Window* parent = findWindow(w.parent);
    return parent ? clientOriginOnScreen(*parent) : POINT{0, 0};
}

POINT clientOriginFrom(const Window& w, POINT parentOrigin) {
    RECT client = clientRectInWindow(w);
    return {parentOrigin.x + w.rect.left + client.left, parentOrigin.y + w.rect.top + client.top};
}

RECT windowRectOnScreen(const Window& w) {
    POINT origin = parentOriginOnScreen(w);
    return offset(w.rect, origin.x, origin.y);
}

POINT clientOriginOnScreen(const Window& w) {
    return clientOriginFrom(w, parentOriginOnScreen(w));
}

RECT clientRectOnScreen(const Window& w) {
    RECT wr = windowRectOnScreen(w);
    return offset(clientRectInWindow(w), wr.left, wr.top);
}

RECT intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that merely touch count as not overlapping, and every empty result has the same
    // form, all zeros.
    if (r.right <= r.left || r.bottom <= r.top)
        return {0, 0, 0, 0};
    return r;
}

RECT unite(const RECT& a, const RECT& b) {
    // An empty rectangle is ignored; its coordinates, often zeros, would otherwise stretch the
    // result.
    if (isEmpty(a))
        return b;
    if (isEmpty(b))
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool isEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT offset(RECT r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

bool contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

int hitTestAt(Window& w, POINT p) {
    RECT whole = windowRectOnScreen(w);
    if (!contains(whole, p))
        return HTNOWHERE;
    if (contains(clientRectOnScreen(w), p))
        return HTCLIENT;
    if (hasCaption(w.style)) {
        RECT insets = frameInsets(w.style, w.exStyle);
        int top = whole.top + insets.top;
        // With a plain dialog frame the top inset is 3 + 18 = 21, so rows 3 to 20 of the window
        // are the caption.
        if (p.y >= top - kCaptionHeight && p.y < top)
            return HTCAPTION;
    }
    return HTBORDER;
}

} // namespace kavo::win
