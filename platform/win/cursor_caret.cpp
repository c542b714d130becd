// The cursor (position and shape, as recorded state that the display may show) and the caret.
#include "platform/win/geometry.h"
#include "platform/win/state.h"
#include "platform/win/window_system.h"

#include <algorithm>

using namespace kavo;
using namespace kavo::win;

namespace {

constexpr WORD kFirstStandardCursor = 32512;

// Reads the resource number back from the handle LoadCursor made. A null handle or a number not
// listed here shows as the arrow.
display::CursorShape shapeOf(HCURSOR cursor) {
    switch (WORD(reinterpret_cast<ULONG_PTR>(cursor))) {
    case 32649:
        return display::CursorShape::Hand;
    case 32513:
        return display::CursorShape::IBeam;
    case 32514:
        return display::CursorShape::Wait;
    case 32515:
        return display::CursorShape::Cross;
    case 32648:
        return display::CursorShape::No;
    default:
        return display::CursorShape::Arrow;
    }
}

} // namespace

BOOL GetCursorPos(LPPOINT point) {
    if (!point)
        return FALSE;
    *point = ws().cursorPos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    gdi::Surface& screen = screenSurface();
    // On a screen 800 wide, x = 900 becomes 799. The inner max keeps the upper bound at 0 for an
    // empty surface, since std::clamp needs low <= high.
    POINT p{std::clamp(x, 0, std::max(screen.width() - 1, 0)),
            std::clamp(y, 0, std::max(screen.height() - 1, 0))};
    // The display's pointer is moved first, then the same point is fed in as a mouse move, so the
    // jump takes the input path instead of being written to cursorPos here.
    currentDisplay().warpPointer(p);
    display::InputEvent move;
    move.kind = display::InputKind::MouseMove;
    move.point = p;
    injectInput(move);
    return TRUE;
}

// Standard cursors are handles made of their resource numbers; cursors from modules'
// resources are not offered.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    // A name that is a real string must be turned away before the cast below, which would
    // otherwise take part of its address for a cursor number.
    if (instance || !IS_INTRESOURCE(name))
        return nullptr;
    WORD id = WORD(reinterpret_cast<ULONG_PTR>(name));
    if (id < kFirstStandardCursor || id > 32651)
        return nullptr;
    return reinterpret_cast<HCURSOR>(ULONG_PTR(id));
}

HCURSOR SetCursor(HCURSOR cursor) {
    WindowSystem& system = ws();
    HCURSOR old = system.cursor;
    system.cursor = cursor;
    // The display is told only of a real change, so setting the same cursor on each mouse move
    // costs nothing there.
    if (cursor != old)
        displayOf(system).setCursor(shapeOf(cursor));
    return old;
}

HCURSOR GetCursor() {
    return ws().cursor;
}

int ShowCursor(BOOL show) {
    WindowSystem& system = ws();
    // The count is not clamped: two hides from 0 give -2, and two shows are needed to get back.
    system.cursorShowCount += show ? 1 : -1;
    return system.cursorShowCount;
}

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
    if (!IsWindow(hwnd))
        return FALSE;
    // A width or height of zero or less falls back to the system border thickness. This replaces
    // the state of an earlier caret, whoever owned it, and the new one needs ShowCaret before it
    // is visible.
    ws().caret.create(hwnd, width > 0 ? width : GetSystemMetrics(SM_CXBORDER),
                      height > 0 ? height : GetSystemMetrics(SM_CYBORDER), now());
    return TRUE;
}

BOOL DestroyCaret() {
    WindowSystem& system = ws();
    if (!system.caret.exists())
        return FALSE;
    system.caret.destroy();
    return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
    WindowSystem& system = ws();
    // A null hwnd stands for whichever window owns the caret; any other handle must be the owner.
    if (hwnd && system.caret.owner() != hwnd)
        return FALSE;
    // TRUE means that a caret exists, not that it is now visible: after two hides the first
    // ShowCaret succeeds and the caret stays hidden until the second.
    return system.caret.show(now()) ? TRUE : FALSE;
}

BOOL HideCaret(HWND hwnd) {
    WindowSystem& system = ws();
    if (hwnd && system.caret.owner() != hwnd)
        return FALSE;
    return system.caret.hide() ? TRUE : FALSE;
}

BOOL SetCaretPos(int x, int y) {
    WindowSystem& system = ws();
    if (!system.caret.exists())
        return FALSE;
    // Moving also restarts the lit phase, so the caret stays visible while it follows typing.
    system.caret.moveTo({x, y}, now());
    return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
    WindowSystem& system = ws();
    if (!point || !system.caret.exists())
        return FALSE;
    *point = system.caret.position();
    return TRUE;
}

UINT GetCaretBlinkTime() {
    return Caret::kBlinkTime;
}
