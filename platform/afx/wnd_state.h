#pragma once
// The class library's per-thread window state, shared by the parts of CWnd: the handle map,
// the object waiting for the window being created, the message being handled and how deep
// the class library's window procedures are nested. Nothing outside platform/afx includes
// this header.

#include "platform/afx/handle_map.h"
#include "platform/afx/wnd.h"

namespace kavo::afx {

struct WindowState {
    HandleMap<HWND, CWnd> windows;
    // The object whose Create is running: it takes the first message of a new window that
    // has no object yet.
    CWnd* creating = nullptr;
    MSG current{};
    int depth = 0;
};

WindowState& windowState();

// Binds `wnd` to `hwnd` and installs the pump hook.
void bindWindow(CWnd* wnd, HWND hwnd);
// Runs `wnd`'s WindowProc with the message made current; WM_NCDESTROY unbinds afterwards.
LRESULT callWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace kavo::afx
