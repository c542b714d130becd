/*
 * Turns window messages into calls on the model, repaints after a change and reports user actions
 * to the parent. A mouse press sets m_press, which decides what later moves, timer ticks and the
 * release do, until mouseUp clears it. The model is always updated before the parent is told, so a
 * parent that asks for the position from its WM_HSCROLL handler gets the new one. Changes made
 * through TBM_ messages are not reported.
 */
#include "platform/controls/trackbar.h"

#include "platform/controls/paint.h"

namespace kavo::controls {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kRepeatDelayMs = 100;

// The scroll code of a navigation key, or -1 for another key.
int scrollCodeOfKey(WPARAM vk) {
    // TB_LINEUP is 0, so callers must test for a result of at least 0, not for a nonzero one.
    switch (vk) {
    case VK_LEFT:
    case VK_UP:
        return TB_LINEUP;
    case VK_RIGHT:
    case VK_DOWN:
        return TB_LINEDOWN;
    case VK_PRIOR:
        return TB_PAGEUP;
    case VK_NEXT:
        return TB_PAGEDOWN;
    case VK_HOME:
        return TB_TOP;
    case VK_END:
        return TB_BOTTOM;
    default:
        return -1;
    }
}

} // namespace

Trackbar::Trackbar(HWND hwnd, const CREATESTRUCT& create) : m_hwnd(hwnd) {
    // A provisional size from the creation data; WM_CREATE and WM_SIZE replace it with the real
    // client size, which excludes any border.
    m_model.setClientSize(create.cx, create.cy);
}

LRESULT Trackbar::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
    case WM_SIZE: {
        const RECT r = clientRect(m_hwnd);
        m_model.setClientSize(r.right, r.bottom);
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    }
    case WM_GETDLGCODE:
        // Without this a dialog would take the arrow keys to move the focus between its controls.
        return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
        // paint fills the whole client area itself, so erasing first would only flicker. For the
        // same reason the InvalidateRect calls pass FALSE.
        return 1;
    case WM_PAINT:
        return paintWindow(m_hwnd, [this](HDC hdc) { paint(hdc); });
    case WM_LBUTTONDOWN:
    // In a window class with CS_DBLCLKS the second of two quick clicks arrives as this message, so
    // it has to count as a press too.
    case WM_LBUTTONDBLCLK:
        mouseDown(pointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (m_press == Press::Thumb && m_model.dragTo(pointOf(lParam).x)) {
            moved();
            notify(TB_THUMBTRACK);
        } else if (m_press == Press::PageUp || m_press == Press::PageDown) {
            // Paging follows the cursor while the button is held: the next timer tick compares the
            // thumb with this new point. The direction stays the one chosen at the press.
            m_pressPoint = pointOf(lParam);
        }
        return 0;
    case WM_LBUTTONUP:
        mouseUp();
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends the press as a release would, since the real
        // button-up may never arrive here. When mouseUp itself releases the capture, m_press is
        // already None and this does nothing.
        if (m_press != Press::None && reinterpret_cast<HWND>(lParam) != m_hwnd) {
            mouseUp();
        }
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer) {
            pageStep();
        }
        return 0;
    case WM_KEYDOWN:
        key(wParam);
        return 0;
    case WM_KEYUP:
        // Sent for each navigation key that comes up, even if the key could not move the thumb
        // because it was already at the end.
        if (scrollCodeOfKey(wParam) >= 0) {
            notify(TB_ENDTRACK);
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m_focused = message == WM_SETFOCUS;
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case TBM_GETPOS:
        return m_model.position();
    case TBM_GETRANGEMIN:
        return m_model.rangeMin();
    case TBM_GETRANGEMAX:
        return m_model.rangeMax();
    case TBM_SETPOS:
        // The position is set whatever wParam says; wParam only decides whether a change is
        // redrawn.
        if (m_model.setPosition(int(lParam)) && wParam) {
            InvalidateRect(m_hwnd, nullptr, FALSE);
        }
        return 0;
    case TBM_SETRANGE:
        // Both limits are packed as signed 16-bit halves. The SHORT casts keep the sign, so 0xFFF6
        // becomes -10 rather than 65526. The two messages below carry a full int for one limit.
        return setRange(SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam)), wParam != 0);
    case TBM_SETRANGEMIN:
        return setRange(int(lParam), m_model.rangeMax(), wParam != 0);
    case TBM_SETRANGEMAX:
        return setRange(m_model.rangeMin(), int(lParam), wParam != 0);
    case TBM_SETPAGESIZE:
        return m_model.setPageSize(int(lParam));
    case TBM_GETPAGESIZE:
        return m_model.pageSize();
    case TBM_SETLINESIZE:
        return m_model.setLineSize(int(lParam));
    case TBM_GETLINESIZE:
        return m_model.lineSize();
    case TBM_GETTHUMBRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam)) {
            *r = m_model.thumbRect();
        }
        return 0;
    case TBM_GETCHANNELRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam)) {
            *r = m_model.channelRect();
        }
        return 0;
    case TBM_GETTHUMBLENGTH:
        return m_model.thumbLength();
    default:
        break;
    }
    return DefWindowProc(m_hwnd, message, wParam, lParam);
}

LRESULT Trackbar::setRange(int minimum, int maximum, bool redraw) {
    m_model.setRange(minimum, maximum);
    if (redraw) {
        InvalidateRect(m_hwnd, nullptr, FALSE);
    }
    return 0;
}

void Trackbar::mouseDown(POINT point) {
    if (GetFocus() != m_hwnd) {
        SetFocus(m_hwnd);
    }
    // The capture brings moves and the release here even when the cursor leaves the window.
    SetCapture(m_hwnd);
    m_pressPoint = point;
    if (m_model.hitsThumb(point)) {
        m_press = Press::Thumb;
        m_model.beginDrag();
        // The position has not changed yet; this redraws the thumb in its pressed colour.
        moved();
        return;
    }
    // A press straight above or below the thumb also lands here as PageDown, but pageStep then
    // moves nothing because the point is not past the thumb's right edge.
    m_press = point.x < m_model.thumbRect().left ? Press::PageUp : Press::PageDown;
    // The first page is taken at once; the timer then repeats it every kRepeatDelayMs while the
    // button stays down.
    pageStep();
    SetTimer(m_hwnd, kRepeatTimer, kRepeatDelayMs, nullptr);
}

void Trackbar::pageStep() {
    // Read afresh on each step, because the previous step moved the thumb. If a page carries the
    // thumb beyond the point, the test for the fixed direction fails and the thumb does not swing
    // back.
    const RECT thumb = m_model.thumbRect();
    // Paging stops once the thumb has reached the press point.
    if ((m_press == Press::PageUp && m_pressPoint.x < thumb.left) ||
        (m_press == Press::PageDown && m_pressPoint.x >= thumb.right)) {
        const WORD code = m_press == Press::PageUp ? TB_PAGEUP : TB_PAGEDOWN;
        if (m_model.scroll(code)) {
            moved();
            notify(code);
        }
    }
}

void Trackbar::mouseUp() {
    const Press press = m_press;
    if (press == Press::None) {
        return;
    }
    // Cleared before any call that can send messages, so that the WM_CAPTURECHANGED raised by
    // ReleaseCapture below does not end the same press twice.
    m_press = Press::None;
    KillTimer(m_hwnd, kRepeatTimer);
    if (press == Press::Thumb) {
        m_model.endDrag();
        moved();
        notify(TB_THUMBPOSITION);
    }
    notify(TB_ENDTRACK);
    // After a WM_CAPTURECHANGED another window may hold the capture, and releasing it would take
    // it from that window.
    if (GetCapture() == m_hwnd) {
        ReleaseCapture();
    }
}

void Trackbar::key(WPARAM vk) {
    const int code = scrollCodeOfKey(vk);
    // At the end of the range scroll returns false, so a held key stops sending notifications.
    if (code >= 0 && m_model.scroll(WORD(code))) {
        moved();
        notify(WORD(code));
    }
}

void Trackbar::notify(WORD code) {
    // The message has 16 bits for the position, so 70000 arrives as 4464; TBM_GETPOS answers the
    // full value.
    const WORD position =
        (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? WORD(m_model.position()) : 0;
    if (HWND parent = GetParent(m_hwnd)) {
        SendMessage(parent, WM_HSCROLL, MAKEWPARAM(code, position),
                    reinterpret_cast<LPARAM>(m_hwnd));
    }
}

void Trackbar::moved() {
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void Trackbar::paint(HDC hdc) {
    // The parent picks the background, so the trackbar blends into it as a static control does.
    HBRUSH brush = requestColors(m_hwnd, hdc, WM_CTLCOLORSTATIC);
    const RECT client = clientRect(m_hwnd);
    FillRect(hdc, &client, brush);
    const RECT channel = m_model.channelRect();
    drawSunkenEdge(hdc, channel);
    fillSysColor(hdc, {channel.left + 2, channel.top + 2, channel.right - 2, channel.bottom - 2},
                 COLOR_WINDOW);
    if (!(styleOf(m_hwnd) & TBS_NOTHUMB)) {
        const RECT thumb = m_model.thumbRect();
        fillSysColor(hdc, thumb, m_press == Press::Thumb ? COLOR_3DLIGHT : COLOR_BTNFACE);
        drawRaisedEdge(hdc, thumb);
    }
    if (m_focused) {
        drawFocusDots(hdc, client);
    }
}

} // namespace kavo::controls
