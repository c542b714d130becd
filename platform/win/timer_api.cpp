// SetTimer and KillTimer over the timer table.
#include "platform/win/state.h"

using namespace kavo;
using namespace kavo::win;

// A null `hwnd` skips the check and asks for a thread timer; a handle without a window yields 0.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (hwnd && !windowOrError(hwnd))
        return 0;
    return ws().timers.set(hwnd, id, elapse, proc, now());
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    return ws().timers.kill(hwnd, id) ? TRUE : FALSE;
}
