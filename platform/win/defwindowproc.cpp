// DefWindowProc: Windows' default answers to the messages the platform's windows rely on.
#include "platform/win/geometry.h"
#include "platform/win/painting.h"
#include "platform/win/state.h"
#include "platform/win32.h"

#include <algorithm>
#include <cstring>

using namespace kavo;
using namespace kavo::win;

namespace {

bool isChild(const Window& w) {
    return (w.style & WS_CHILD) != 0;
}

// The capacity includes the terminator: a 10-byte text with capacity 4 copies 3 bytes, adds the
// zero and returns 3. A capacity of 0 must leave early, or capacity - 1 would wrap to a huge
// value.
LRESULT getText(Window& w, WPARAM capacity, LPARAM lParam) {
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer || capacity == 0)
        return 0;
    std::size_t n = std::min<std::size_t>(w.text.size(), capacity - 1);
    std::memcpy(buffer, w.text.data(), n);
    buffer[n] = '\0';
    return LRESULT(n);
}

} // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages sent from here run other window procedures, which may destroy this window. After
    // such a call w must be looked up again before it is used.
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        // The name may be a resource number instead of a pointer, and such a value must not be
        // read as a string. The TRUE below lets the creation continue.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w->text = cs->lpszName;
        return TRUE;
    }
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        // The caption text is drawn as part of the frame, so a window with a caption needs its
        // frame painted again.
        if (hasCaption(w->style))
            w->frameDirty = true;
        return TRUE;
    case WM_GETTEXT:
        return getText(*w, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return LRESULT(w->text.size());
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The pair validates the update region even though nothing is drawn; without it WM_PAINT
        // would keep coming.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = w->windowClass->background;
        // Zero tells the sender that the background has not been erased.
        if (!brush)
            return 0;
        RECT client;
        GetClientRect(hwnd, &client);
        return fillWithBrush(reinterpret_cast<HDC>(wParam), client, brush) ? 1 : 0;
    }
    case WM_NCPAINT:
        paintFrame(hwnd);
        return 0;
    case WM_NCACTIVATE:
        if (hasCaption(w->style)) {
            w->frameDirty = true;
            markScreenDirty();
        }
        return TRUE;
    case WM_NCHITTEST:
        // The coordinates are taken as signed 16-bit values, so points left of or above the screen
        // origin stay negative.
        return hitTestAt(*w, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!pos)
            return 0;
        // Taken before WM_MOVE goes out, because its handler may destroy the window; WM_SIZE then
        // reports from this copy. With the window at left 100 and the client area 4 pixels in,
        // WM_MOVE carries 104.
        RECT client = clientRectInWindow(*w);
        if (!(pos->flags & SWP_NOMOVE))
            SendMessage(
                hwnd, WM_MOVE, 0,
                MAKELPARAM(WORD(w->rect.left + client.left), WORD(w->rect.top + client.top)));
        if (!(pos->flags & SWP_NOSIZE) && (w = findWindow(hwnd)))
            SendMessage(
                hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(WORD(client.right - client.left), WORD(client.bottom - client.top)));
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
            SetFocus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        if (isChild(*w)) {
            // The parent is asked first and any nonzero answer of its own is final; the default is
            // to activate.
            LRESULT answer = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (answer)
                return answer;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        // The parent may set the cursor first, and its TRUE ends the matter. Otherwise the class
        // cursor applies, and only over the client area.
        if (isChild(*w) && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        if ((w = findWindow(hwnd)) && SHORT(LOWORD(lParam)) == HTCLIENT && w->windowClass->cursor) {
            SetCursor(w->windowClass->cursor);
            return TRUE;
        }
        return FALSE;
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // WM_RBUTTONUP carries client coordinates, WM_CONTEXTMENU screen coordinates. The casts
        // keep the low 16 bits, so a negative position survives the packing.
        ClientToScreen(hwnd, &p);
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                    MAKELPARAM(WORD(SHORT(p.x)), WORD(SHORT(p.y))));
        return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        // Passed up from child to parent until a window handles it or one without WS_CHILD is
        // reached.
        if (isChild(*w))
            return SendMessage(w->parent, message, wParam, lParam);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        auto hdc = reinterpret_cast<HDC>(wParam);
        // Edit and list box controls get the window colours, the rest the button colours, with a
        // background of its own for scroll bars. The brush returned is a shared system brush and
        // must not be deleted by the receiver.
        bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
        int background = message == WM_CTLCOLORSCROLLBAR ? COLOR_SCROLLBAR
                         : window                        ? COLOR_WINDOW
                                                         : COLOR_BTNFACE;
        SetTextColor(hdc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
        SetBkColor(hdc, GetSysColor(background));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command itself, so they are masked off: 0xF063
        // still counts as SC_CLOSE, 0xF060.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam is set while Alt is down; F10 also arrives as WM_SYSKEYDOWN, without
        // it.
        if (wParam == WPARAM(VK_F1 + 3) && (lParam & (1 << 29))) { // Alt+F4
            // The key reaches the window with the focus, often a control, but it is the top-level
            // window that has to close.
            HWND root = rootWindow(hwnd);
            SendMessage(root, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    default:
        return 0;
    }
}
