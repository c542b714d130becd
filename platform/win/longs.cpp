// Window longs and class longs: styles, identifiers, procedures, user data and extra bytes.
#include "platform/win/state.h"

#include <cstring>

using namespace kavo;
using namespace kavo::win;

namespace {

// An offset outside the extra bytes is refused with ERROR_INVALID_INDEX, as Windows does.
template <typename T> bool readExtra(const std::vector<BYTE>& bytes, int offset, T& value) {
    // The sign is tested first because the cast would let some negative offsets through: -4 plus a
    // size of 4 wraps to 0. With 8 extra bytes a four-byte value fits at offset 4 but not at 5.
    if (offset < 0 || std::size_t(offset) + sizeof(T) > bytes.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return false;
    }
    // Copied bytewise because the offset need not be aligned for T.
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return true;
}

// The read delivers the old value and checks the bounds as well, so a refused offset changes
// nothing.
template <typename T> bool writeExtra(std::vector<BYTE>& bytes, int offset, T value, T& previous) {
    if (!readExtra(bytes, offset, previous))
        return false;
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
    return true;
}

// The named indexes are negative and select fields; other indexes are byte offsets into the
// window's extra bytes. `pointerSized` matters only for the extra bytes: the named fields are
// returned in full either way.
LONG_PTR getLong(HWND hwnd, int index, bool pointerSized) {
    Window* w = windowOrError(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
        // One index serves two relations: a child answers with its parent, another window with its
        // owner.
        return reinterpret_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent : w->owner);
    case GWL_STYLE:
        // Going through LONG sign-extends the value, so a style with WS_POPUP (0x80000000) reads
        // as negative.
        return LONG_PTR(LONG(w->style));
    case GWL_EXSTYLE:
        return LONG_PTR(LONG(w->exStyle));
    case GWL_USERDATA:
        return w->userData;
    case GWL_ID:
        return w->id;
    default:
        break;
    }
    if (pointerSized) {
        LONG_PTR value = 0;
        return readExtra(w->extra, index, value) ? value : 0;
    }
    LONG value = 0;
    return readExtra(w->extra, index, value) ? value : 0;
}

// Tells the window before and after the change. The first message passes a pointer to `change`, so
// the window can alter styleNew, and what it leaves there is what gets stored.
void changeStyle(HWND hwnd, int index, DWORD newStyle) {
    Window* w = findWindow(hwnd);
    DWORD& field = index == GWL_STYLE ? w->style : w->exStyle;
    STYLESTRUCT change{field, newStyle};
    sendMessage(hwnd, WM_STYLECHANGING, WPARAM(index), reinterpret_cast<LPARAM>(&change));
    // The handler may have destroyed the window, so it is looked up again and the earlier `field`
    // reference is no longer used.
    if (!(w = findWindow(hwnd)))
        return;
    DWORD& target = index == GWL_STYLE ? w->style : w->exStyle;
    target = change.styleNew;
    sendMessage(hwnd, WM_STYLECHANGED, WPARAM(index), reinterpret_cast<LPARAM>(&change));
}

LONG_PTR setLong(HWND hwnd, int index, LONG_PTR value, bool pointerSized) {
    Window* w = windowOrError(hwnd);
    if (!w)
        return 0;
    // Taken before any change, as each case returns it. An offset that is out of range fails here
    // and again in writeExtra, giving 0.
    LONG_PTR previous = getLong(hwnd, index, pointerSized);
    switch (index) {
    case GWL_WNDPROC:
        // A null procedure is ignored and the current one stays, though the call still returns it.
        if (value)
            w->proc = reinterpret_cast<WNDPROC>(value);
        return previous;
    case GWL_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return previous;
    case GWL_HWNDPARENT:
        // Only the owner of a window without WS_CHILD can be replaced here; a child keeps its
        // parent.
        if (!(w->style & WS_CHILD))
            w->owner = reinterpret_cast<HWND>(value);
        return previous;
    case GWL_STYLE:
    case GWL_EXSTYLE:
        // This sends messages that may destroy the window, so `w` must not be used afterwards.
        changeStyle(hwnd, index, DWORD(value));
        return previous;
    case GWL_USERDATA:
        w->userData = value;
        return previous;
    case GWL_ID:
        w->id = value;
        return previous;
    default:
        break;
    }
    if (pointerSized) {
        LONG_PTR old = 0;
        return writeExtra(w->extra, index, value, old) ? old : 0;
    }
    LONG old = 0;
    // Only the low 32 bits are stored, leaving the bytes after them untouched.
    return writeExtra(w->extra, index, LONG(value), old) ? old : 0;
}

} // namespace

LONG_PTR GetWindowLong(HWND hwnd, int index) {
    return getLong(hwnd, index, false);
}
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
    return setLong(hwnd, index, value, false);
}
LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    return getLong(hwnd, index, true);
}
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    return setLong(hwnd, index, value, true);
}

// Words exist only in the extra bytes: the negative named indexes are refused as bad offsets.
WORD GetWindowWord(HWND hwnd, int index) {
    Window* w = windowOrError(hwnd);
    WORD value = 0;
    return w && readExtra(w->extra, index, value) ? value : 0;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    Window* w = windowOrError(hwnd);
    WORD old = 0;
    return w && writeExtra(w->extra, index, value, old) ? old : 0;
}

// These values belong to the class, so all of its windows share them. Extra class bytes are read
// at pointer size.
ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
    Window* w = windowOrError(hwnd);
    if (!w)
        return 0;
    WindowClass& c = *w->windowClass;
    switch (index) {
    case GCL_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(c.background);
    case GCL_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCL_HICON:
        return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCL_HMODULE:
        return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCL_CBWNDEXTRA:
        return ULONG_PTR(c.windowExtraBytes);
    case GCL_CBCLSEXTRA:
        return ULONG_PTR(c.classExtraBytes);
    case GCL_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_STYLE:
        return c.style;
    default: {
        ULONG_PTR value = 0;
        return readExtra(c.extra, index, value) ? value : 0;
    }
    }
}

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* w = windowOrError(hwnd);
    if (!w)
        return 0;
    // Read through the getter so that each index reports its old value the same way, including 0
    // for a bad offset.
    ULONG_PTR previous = GetClassLongPtr(hwnd, index);
    WindowClass& c = *w->windowClass;
    switch (index) {
    case GCL_HBRBACKGROUND:
        c.background = reinterpret_cast<HBRUSH>(value);
        break;
    case GCL_HCURSOR:
        c.cursor = reinterpret_cast<HCURSOR>(value);
        break;
    case GCL_HICON:
        c.icon = reinterpret_cast<HICON>(value);
        break;
    case GCL_WNDPROC:
        // Existing windows keep their own procedure, which GWL_WNDPROC reads from the window.
        c.proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GCL_STYLE:
        c.style = UINT(value);
        break;
    // Negative indexes without a case above, such as GCL_CBWNDEXTRA, also end here and are
    // refused; the call then returns the current value unchanged.
    default: {
        ULONG_PTR old = 0;
        writeExtra(c.extra, index, ULONG_PTR(value), old);
        break;
    }
    }
    return previous;
}
