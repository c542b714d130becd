// RegisterClass and its relatives.
#include "platform/win/state.h"
#include "platform/win/window_system.h"

using namespace kavo;
using namespace kavo::win;

namespace kavo::win {

ATOM registerSystemClass(const WNDCLASSEX& description) {
    return ws().classes.add(description, true);
}

} // namespace kavo::win

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
    return wc ? ws().classes.add(*wc) : 0;
}

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc)
        return 0;
    WNDCLASSEX ex{sizeof(WNDCLASSEX), wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                  wc->cbWndExtra,     wc->hInstance,    wc->hIcon,         wc->hCursor,
                  wc->hbrBackground,  wc->lpszMenuName, wc->lpszClassName, nullptr};
    return ws().classes.add(ex);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
    WindowSystem& system = ws();
    WindowClass* c = system.classes.find(className, instance);
    if (!c)
        return FALSE;
    bool inUse = false;
    for (HWND hwnd : system.windows.handles())
        if (Window* w = findWindow(hwnd); w && w->windowClass == c)
            inUse = true;
    return system.classes.remove(className, instance, inUse) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc) {
    WindowClass* c = ws().classes.find(className, instance);
    if (!c || !wc)
        return FALSE;
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->classExtraBytes;
    wc->cbWndExtra = c->windowExtraBytes;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    wc->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
    wc->lpszClassName = c->name.c_str();
    return TRUE;
}
