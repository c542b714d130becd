// Solid fills for the window system's own drawing, and the non-client frame.
#include "platform/win32.h"
#include "platform/win/geometry.h"
#include "platform/win/painting.h"
#include "platform/win/state.h"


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

void frameRect(HDC hdc, RECT r, int width, COLORREF color)
{
    for (int i = 0; i < width; ++i) {
        fillOnDC(hdc, {r.left, r.top, r.right, r.top + 1}, color);
        fillOnDC(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, color);
        fillOnDC(hdc, {r.left, r.top, r.left + 1, r.bottom}, color);
        fillOnDC(hdc, {r.right - 1, r.top, r.right, r.bottom}, color);
        r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
}

} // namespace

COLORREF systemColor(int index) { return GetSysColor(index); }

void fillOnDC(HDC hdc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

bool fillWithBrush(HDC hdc, const RECT& rect, HBRUSH brush)
{
    return FillRect(hdc, &rect, brush) != 0;
}

void paintFrame(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    HDC hdc = GetWindowDC(hwnd);
    RECT whole{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    RECT insets = frameInsets(w->style, w->exStyle);
    int frame = insets.left;
    RECT inner = whole;
    if (frame == kBorderWidth || (frame > 0 && !(w->style & (WS_DLGFRAME | WS_THICKFRAME)) &&
                                  !(w->exStyle & WS_EX_DLGMODALFRAME) && !hasCaption(w->style))) {
        frameRect(hdc, inner, 1, systemColor(kColorWindowFrame));
        inner = {inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1};
        frame -= 1;
    } else if (frame >= kDialogFrameWidth) {
        int outer = (w->exStyle & WS_EX_CLIENTEDGE) ? frame - kEdgeWidth : frame;
        frameRect(hdc, inner, 1, systemColor(kColor3dDkShadow));
        frameRect(hdc, {inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1},
                  outer - 1, systemColor(kColorBtnFace));
        inner = {inner.left + outer, inner.top + outer, inner.right - outer, inner.bottom - outer};
        frame -= outer;
    }
    if (hasCaption(w->style)) {
        bool active = ws().active == rootWindow(hwnd);
        fillOnDC(hdc, {inner.left, inner.top, inner.right, inner.top + kCaptionHeight},
                 systemColor(active ? kColorActiveCaption : kColorInactiveCaption));
        inner.top += kCaptionHeight;
    }
    if (frame > 0) { // the client edge
        frameRect(hdc, inner, 1, systemColor(kColorBtnShadow));
        frameRect(hdc, {inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1},
                  frame - 1, systemColor(kColor3dDkShadow));
    }
    RECT client = clientRectInWindow(*w);
    if (w->style & WS_VSCROLL) {
        RECT bar{client.right, client.top, client.right + kScrollBarWidth, client.bottom};
        fillOnDC(hdc, bar, systemColor(kColorScrollBar));
        frameRect(hdc, bar, 1, systemColor(kColorBtnHighlight));
    }
    if (w->style & WS_HSCROLL) {
        RECT bar{client.left, client.bottom, client.right, client.bottom + kScrollBarWidth};
        fillOnDC(hdc, bar, systemColor(kColorScrollBar));
        frameRect(hdc, bar, 1, systemColor(kColorBtnHighlight));
    }
    ReleaseDC(hwnd, hdc);
}

} // namespace kavo::win
