// Solid fills for the window system's own drawing, and the non-client frame.
#include "platform/win/geometry.h"
#include "platform/win/painting.h"
#include "platform/win/state.h"
#include "platform/win32.h"

namespace kavo::win {

namespace {

constexpr int kColorScrollBar = COLOR_SCROLLBAR;
constexpr int kColorActiveCaption = COLOR_ACTIVECAPTION;
constexpr int kColorInactiveCaption = COLOR_INACTIVECAPTION;
constexpr int kColorWindowFrame = COLOR_WINDOWFRAME;
constexpr int kColorBtnFace = COLOR_BTNFACE;
constexpr int kColorBtnShadow = COLOR_BTNSHADOW;
constexpr int kColorBtnHighlight = COLOR_BTNHIGHLIGHT;
constexpr int kColor3dDkShadow = COLOR_3DDKSHADOW;

// Draws `width` rings of one pixel, each inside the last; a width of 0 or less draws nothing. For
// a 10 by 10 rectangle and width 2, the rings lie on rows and columns 0 and 9, then 1 and 8.
void frameRect(HDC hdc, RECT r, int width, COLORREF color) {
    for (int i = 0; i < width; ++i) {
        fillOnDC(hdc, {r.left, r.top, r.right, r.top + 1}, color);
        fillOnDC(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, color);
        fillOnDC(hdc, {r.left, r.top, r.left + 1, r.bottom}, color);
        fillOnDC(hdc, {r.right - 1, r.top, r.right, r.bottom}, color);
        r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
}

void paintCaptionText(HDC hdc, RECT caption, const std::string& text, bool active) {
    if (text.empty())
        return;
    // The rectangle is the function's own copy, so this left margin does not move anything for the
    // caller.
    caption.left += 4;
    HGDIOBJ oldFont = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    int oldMode = SetBkMode(hdc, TRANSPARENT);
    COLORREF oldColor =
        SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawText(hdc, text.c_str(), int(text.size()), &caption,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The caller goes on drawing with this DC, so colour, mode and font are put back.
    SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
    SelectObject(hdc, oldFont);
}

} // namespace

COLORREF systemColor(int index) {
    return GetSysColor(index);
}

// The brush lives only for this call. In fillWithBrush it belongs to the caller and is not
// deleted.
void fillOnDC(HDC hdc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

bool fillWithBrush(HDC hdc, const RECT& rect, HBRUSH brush) {
    return FillRect(hdc, &rect, brush) != 0;
}

// Paints from the outside in, with (0, 0) at the window's own corner, as a window DC has it. `r`
// is what remains inside the parts painted so far. The widths come from the same frameParts as the
// insets in frameInsets, so a change to one has to be matched in the other, or the frame and the
// client area drift apart.
void paintFrame(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    FrameParts parts = frameParts(w->style, w->exStyle);
    HDC hdc = GetWindowDC(hwnd);
    RECT r{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    // A negative `n` grows the rectangle again.
    auto inset = [&r](int n) { r = {r.left + n, r.top + n, r.right - n, r.bottom - n}; };
    switch (parts.outer) {
    case FrameParts::Outer::Border:
        frameRect(hdc, r, 1, systemColor(kColorWindowFrame));
        break;
    case FrameParts::Outer::DialogFrame:
    case FrameParts::Outer::SizingFrame:
        frameRect(hdc, r, 1, systemColor(kColor3dDkShadow));
        inset(1);
        frameRect(hdc, r, 1, systemColor(kColorBtnHighlight));
        inset(1);
        // Two rings are drawn by now, and the face colour fills the rest: one ring for a dialog
        // frame of 3, two for a sizing frame of 4.
        frameRect(hdc, r, parts.outerWidth - 2, systemColor(kColorBtnFace));
        // Goes back to the outer edge, because the shared inset after the switch takes off the
        // full outer width for every kind of frame.
        inset(-2);
        break;
    case FrameParts::Outer::None:
        break;
    }
    inset(parts.outerWidth);
    if (parts.caption) {
        // A captioned child window follows its top-level window, so its caption looks active while
        // that window is active.
        bool active = ws().active == rootWindow(hwnd);
        RECT caption{r.left, r.top, r.right, r.top + kCaptionHeight};
        fillOnDC(hdc, caption, systemColor(active ? kColorActiveCaption : kColorInactiveCaption));
        paintCaptionText(hdc, caption, w->text, active);
        r.top += kCaptionHeight;
    }
    // `r` now starts below the caption, so the edge encloses only the area under it. Width 1 gets
    // the shadow ring alone, and width 2 a darker ring inside it.
    if (parts.edgeWidth > 0) {
        frameRect(hdc, r, 1, systemColor(kColorBtnShadow));
        if (parts.edgeWidth > 1)
            frameRect(hdc, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, 1,
                      systemColor(kColor3dDkShadow));
    }
    // The insets already leave room for the scroll bars, so each bar starts exactly where the
    // client area stops.
    RECT client = clientRectInWindow(*w);
    if (parts.verticalScrollBar) {
        RECT bar{client.right, client.top, client.right + kScrollBarWidth, client.bottom};
        fillOnDC(hdc, bar, systemColor(kColorScrollBar));
        frameRect(hdc, bar, 1, systemColor(kColorBtnShadow));
    }
    if (parts.horizontalScrollBar) {
        RECT bar{client.left, client.bottom, client.right, client.bottom + kScrollBarWidth};
        fillOnDC(hdc, bar, systemColor(kColorScrollBar));
        frameRect(hdc, bar, 1, systemColor(kColorBtnShadow));
    }
    // Pairs with GetWindowDC; the early return above happens before a DC is taken.
    ReleaseDC(hwnd, hdc);
}

} // namespace kavo::win
