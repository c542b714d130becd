#pragma once
// The data behind a window handle and behind a registered window class. Behaviour lives in
// the window system's parts (tree, geometry, painting, focus); these are plain records.
//
// Geometry: `rect` is the window rectangle in the client coordinates of the parent (the
// desktop's client coordinates are screen coordinates). Children are kept front to back, as
// GetWindow(GW_CHILD) walks them: the first child is the top of the z-order.

#include "platform/win/user.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kavo::win {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtraBytes = 0;
    int windowExtraBytes = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    bool system = false; // registered by the platform itself; never unregistered
    std::vector<BYTE> extra;
};

struct Window {
    HWND handle = nullptr;
    WindowClass* windowClass = nullptr; // the registry keeps classes alive while windows use them
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr; // the desktop for top-level windows; null only for the desktop
    HWND owner = nullptr;  // top-level windows only
    std::vector<HWND> children;
    RECT rect{0, 0, 0, 0};
    std::string text;
    LONG_PTR id = 0;
    HMENU menu = nullptr;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;

    // Painting state: the update area as one rectangle in client coordinates.
    RECT update{0, 0, 0, 0};
    bool updateErase = false;
    bool frameDirty = false;
    bool internalPaint = false;

    bool created = false;    // WM_NCCREATE has been answered
    bool destroying = false; // DestroyWindow has begun
};

} // namespace kavo::win
