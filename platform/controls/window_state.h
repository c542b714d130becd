#pragma once
// The state object behind a control window, kept in the window's first extra bytes. The
// window owns it: it is made at WM_NCCREATE and deleted at WM_NCDESTROY.

#include "platform/win/user.h"

#include <memory>

namespace kavo::controls {

constexpr int kStateExtraBytes = sizeof(void*);

template <class Control> Control* stateOf(HWND hwnd) {
    return reinterpret_cast<Control*>(GetWindowLongPtr(hwnd, 0));
}

// The window procedure of a control class. Control is constructed from the window and its
// CREATESTRUCT and answers every message through handle().
template <class Control>
LRESULT CALLBACK controlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        static const CREATESTRUCT kNone{};
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        auto state = std::make_unique<Control>(hwnd, create ? *create : kNone);
        SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(state.release()));
    }
    Control* control = stateOf<Control>(hwnd);
    if (!control) {
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtr(hwnd, 0, 0);
        std::unique_ptr<Control> owned(control);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    return control->handle(message, wParam, lParam);
}

} // namespace kavo::controls
