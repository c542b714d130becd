/*
 * Runs the window behind an open popup menu. createPopupWindow registers the class when needed,
 * creates the window hidden, stores the MenuView pointer in its user data and then shows it. From
 * then on popupProc finds the view again through viewOfPopupWindow at each WM_PAINT and lets it
 * draw. The view is borrowed, so it has to outlive the window.
 */
#include "platform/win/menus/popup_window.h"

#include "platform/gdi/gdi.h"
#include "platform/win/state.h"

#include <string_view>

namespace kavo::win {

namespace {

LRESULT CALLBACK popupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        // With no view attached nothing is drawn, but BeginPaint and EndPaint still run and clear
        // the update region, so WM_PAINT does not keep coming back.
        if (MenuView* view = viewOfPopupWindow(hwnd))
            view->paint(hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_MOUSEACTIVATE:
        // Clicking the menu leaves the activation with the window that had it.
        return MA_NOACTIVATE;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void registerPopupClass() {
    WindowSystem& system = ws();
    // Runs before every creation, so a class that is already there must end it here.
    if (system.classes.find(POPUPMENU_CLASSA, nullptr))
        return;
    WNDCLASSEX wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = popupProc;
    wc.lpszClassName = POPUPMENU_CLASSA;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    system.classes.add(wc, true);
}

} // namespace

HWND createPopupWindow(MenuView& view, POINT topLeft, HWND owner) {
    registerPopupClass();
    SIZE size = view.size();
    HWND hwnd =
        CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, POPUPMENU_CLASSA, "", WS_POPUP, topLeft.x,
                       topLeft.y, size.cx, size.cy, owner, nullptr, nullptr, nullptr);
    if (!hwnd)
        return nullptr;
    // The pointer must be stored before the window is shown: UpdateWindow below sends WM_PAINT at
    // once, and popupProc would find no view to paint.
    SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&view));
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd);
    return hwnd;
}

// Paints before returning instead of waiting for the message loop. No erase is requested because
// the view redraws everything.
void refreshPopupWindow(HWND popup) {
    InvalidateRect(popup, nullptr, FALSE);
    UpdateWindow(popup);
}

// Accepts any handle. The user data is read as a MenuView pointer only after the class name
// matches, since other classes may keep something else there.
MenuView* viewOfPopupWindow(HWND popup) {
    char name[16] = {};
    if (!IsWindow(popup) || !GetClassName(popup, name, sizeof name) ||
        std::string_view(name) != POPUPMENU_CLASSA)
        return nullptr;
    return reinterpret_cast<MenuView*>(GetWindowLongPtr(popup, GWLP_USERDATA));
}

HMENU menuOfPopupWindow(HWND popup) {
    MenuView* view = viewOfPopupWindow(popup);
    return view ? view->menu() : nullptr;
}

} // namespace kavo::win
