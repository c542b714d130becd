/*
 * Registers a window class around the caller's procedure and opens an unowned popup window of it,
 * turning the rectangle's edges into a position and a size.
 */
#include "tests/support/parent_window.h"

namespace kavo::test {

HWND makeParentWindow(const char* className, WNDPROC proc, RECT rect) {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = className;
    RegisterClassEx(&wc);
    return CreateWindowEx(0, className, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect.left,
                          rect.top, rect.right - rect.left, rect.bottom - rect.top, nullptr,
                          nullptr, nullptr, nullptr);
}

} // namespace kavo::test
