/*
 * Creates a zero-size window without showing it and stores the owner only afterwards, so messages
 * sent during creation reach proc without an owner.
 */
#include "host/message_window.h"

namespace kavo::host {

HWND createMessageWindow(const char* className, WNDPROC proc, void* owner) {
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = className;
    RegisterClass(&wc);
    HWND hwnd =
        CreateWindowEx(0, className, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (hwnd)
        SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    return hwnd;
}

} // namespace kavo::host
