#pragma once
// A hidden window that only receives messages (timers, mostly) for a part of the container:
// its class is registered on first use, and `owner` is kept in GWLP_USERDATA for `proc`.
// The caller destroys the window. User-interface thread only.

#include "platform/win32.h"

namespace kavo::host {

HWND createMessageWindow(const char* className, WNDPROC proc, void* owner);

template <typename Owner> Owner* ownerOfMessageWindow(HWND hwnd) {
    return reinterpret_cast<Owner*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
}

} // namespace kavo::host
