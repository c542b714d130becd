// RegisterClass and its relatives.
#include "platform/win/state.h"
#include "platform/win/window_system.h"

using namespace kavo;
using namespace kavo::win;

namespace kavo::win {

// The system flag makes the class answer for any instance, keeps UnregisterClass from removing it
// and lets it survive removeApplicationClasses.
ATOM registerSystemClass(const WNDCLASSEX& description) {
    return ws().classes.add(description, true);
}

} // namespace kavo::win

namespace {

ATOM registerOrError(const WNDCLASSEX& description) {
    ATOM atom = ws().classes.add(description);
    if (!atom)
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return atom;
}

} // namespace

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return registerOrError(*wc);
}

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // WNDCLASS lacks only the size and the small icon of WNDCLASSEX, so its members go across in
    // order between those two, with a null small icon last.
    WNDCLASSEX ex{sizeof(WNDCLASSEX), wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                  wc->cbWndExtra,     wc->hInstance,    wc->hIcon,         wc->hCursor,
                  wc->hbrBackground,  wc->lpszMenuName, wc->lpszClassName, nullptr};
    return registerOrError(ex);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
    WindowSystem& system = ws();
    WindowClass* c = system.classes.find(className, instance);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    bool inUse = false;
    // A window points at its class entry, so comparing pointers finds the users of exactly this
    // class, even when another instance has one of the same name.
    for (HWND hwnd : system.windows.handles())
        if (Window* w = findWindow(hwnd); w && w->windowClass == c)
            inUse = true;
    if (system.classes.remove(className, instance, inUse))
        return TRUE;
    // The class was found above, so remove can refuse it for two reasons only: windows still use
    // it, or it is a system class, which gives the access error.
    SetLastError(inUse ? ERROR_CLASS_HAS_WINDOWS : ERROR_ACCESS_DENIED);
    return FALSE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc) {
    WindowClass* c = ws().classes.find(className, instance);
    if (!c || !wc) {
        SetLastError(c ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->classExtraBytes;
    wc->cbWndExtra = c->windowExtraBytes;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    // Both strings point into the registry's entry and are valid only until the class is removed.
    // A menu given by number was not stored, so it comes back as null.
    wc->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
    wc->lpszClassName = c->name.c_str();
    return TRUE;
}
