/*
 * Turns progress bar messages into calls on the model and paints the result. The setters that
 * affect the picture pass their old value through changed, which marks the window for repainting
 * and hands that value back as the answer. Painting happens later, on WM_PAINT, and reads the
 * model and the window style afresh.
 */
#include "platform/controls/progress.h"

#include "platform/controls/paint.h"

namespace kavo::controls {

namespace {

constexpr int kBlockGap = 2;

LRESULT packed(ProgressModel::Range r) {
    // Only the low 16 bits of each end fit the answer: a high end of 100000 comes back as 34464.
    return LRESULT(MAKELONG(WORD(r.low), WORD(r.high)));
}

COLORREF resolve(COLORREF color, int systemDefault) {
    return color == CLR_DEFAULT ? GetSysColor(systemDefault) : color;
}

} // namespace

Progress::Progress(HWND hwnd, const CREATESTRUCT&) : m_hwnd(hwnd) {}

// The argument is evaluated before the call, so the model already holds its new value when the
// window is invalidated.
LRESULT Progress::changed(LRESULT result) {
    InvalidateRect(m_hwnd, nullptr, FALSE);
    return result;
}

LRESULT Progress::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        // Erasing is skipped because paint fills the whole client area itself, which avoids
        // flicker.
        return 1;
    case WM_PAINT:
        return paintWindow(m_hwnd, [this](HDC hdc) { paint(hdc); });
    case PBM_SETRANGE:
        return changed(packed(m_model.setRange(LOWORD(lParam), HIWORD(lParam))));
    case PBM_SETRANGE32:
        return changed(packed(m_model.setRange(int(wParam), int(lParam))));
    case PBM_GETRANGE:
        if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) {
            *range = {m_model.low(), m_model.high()};
        }
        // The structure is optional; the return value carries one end either way, the low one for
        // a nonzero wParam.
        return wParam ? m_model.low() : m_model.high();
    case PBM_SETPOS:
        return changed(m_model.setPosition(int(wParam)));
    case PBM_DELTAPOS:
        return changed(m_model.deltaPosition(int(wParam)));
    case PBM_SETSTEP:
        // The step is not visible, so no repaint is needed.
        return m_model.setStep(int(wParam));
    case PBM_STEPIT:
        return changed(m_model.stepIt());
    case PBM_GETPOS:
        return m_model.position();
    case PBM_SETBARCOLOR:
        return changed(LRESULT(m_model.setBarColor(COLORREF(lParam))));
    case PBM_SETBKCOLOR:
        return changed(LRESULT(m_model.setBackColor(COLORREF(lParam))));
    default:
        break;
    }
    return DefWindowProc(m_hwnd, message, wParam, lParam);
}

void Progress::paint(HDC hdc) {
    const RECT client = clientRect(m_hwnd);
    fillColor(hdc, client, resolve(m_model.backColor(), COLOR_BTNFACE));
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const int filled = m_model.fillWidth(width);
    const COLORREF bar = resolve(m_model.barColor(), COLOR_HIGHLIGHT);
    if (styleOf(m_hwnd) & PBS_SMOOTH) {
        fillColor(hdc, {client.left, client.top, client.left + filled, client.bottom}, bar);
        return;
    }
    // Blocks are two thirds as wide as the bar is high, and at least one pixel so that a very low
    // bar still shows.
    const int block = std::max(1, height * 2 / 3);
    // A block that starts inside the filled part is drawn whole. With height 18 and filled 75,
    // blocks of 12 start at 0, 14, 28, 42, 56 and 70, and the last one ends at 82 unless the
    // client width cuts it off.
    for (int x = 0; x < filled; x += block + kBlockGap) {
        fillColor(
            hdc,
            {client.left + x, client.top, client.left + std::min(x + block, width), client.bottom},
            bar);
    }
}

} // namespace kavo::controls
