// The pump hook: pre-translation through the window chain and the safe point at which
// temporary wrappers are freed.
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"
#include "platform/afx/menu.h"
#include "platform/afx/wnd.h"
#include "platform/afx/wnd_state.h"
#include "platform/win/loop.h"

namespace kavo::afx {

void releaseTemporaries() {
    windowState().windows.releaseTemporaries();
    releaseTemporaryDCs();
    releaseTemporaryGdiObjects();
    releaseTemporaryMenus();
}

bool pumpFilter(MSG& msg) {
    if (windowState().depth == 0)
        releaseTemporaries();
    for (HWND hwnd = msg.hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd); wnd && wnd->PreTranslateMessage(&msg))
            return true;
        if (!(::GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD))
            break;
    }
    return false;
}

void installPumpHook() {
    kavo::win::setMessageFilter(&pumpFilter);
}

} // namespace kavo::afx
