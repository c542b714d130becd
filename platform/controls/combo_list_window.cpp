/*
 * Forwards the popup list's mouse, capture and paint messages to the ComboBox whose window arrived
 * in lpCreateParams.
 */
#include "platform/controls/combo_list_window.h"

#include "platform/controls/combo_box.h"
#include "platform/controls/paint.h"
#include "platform/controls/window_state.h"

namespace kavo::controls {

ComboListWindow::ComboListWindow(HWND hwnd, const CREATESTRUCT& create)
    : m_hwnd(hwnd), m_combo(static_cast<HWND>(create.lpCreateParams)) {}

LRESULT ComboListWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    // Looked up again for each message, so once the combo box window or its state is gone the list
    // falls back to default handling.
    ComboBox* combo = IsWindow(m_combo) ? stateOf<ComboBox>(m_combo) : nullptr;
    if (!combo) {
        return DefWindowProc(m_hwnd, message, wParam, lParam);
    }
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        // Nonzero reports the background as erased, which leaves all drawing to paintList().
        return 1;
    case WM_PAINT:
        return paintWindow(m_hwnd, [&](HDC hdc) { combo->paintList(m_hwnd, hdc); });
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        combo->listMouseDown(pointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        combo->listMouseMove(pointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        combo->listMouseUp(pointOf(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        // lParam names the window that gains the capture; the list taking it again is no loss.
        if (reinterpret_cast<HWND>(lParam) != m_hwnd) {
            combo->listCaptureLost();
        }
        return 0;
    default:
        break;
    }
    return DefWindowProc(m_hwnd, message, wParam, lParam);
}

} // namespace kavo::controls
