#pragma once
// The controls alive in the process, oldest first, so that the module-wide values can follow
// the newest control when another one goes; and the window procedures that the controls
// replaced on their player windows, by window. User-interface thread only.

#include "platform/win32.h"

#include <map>
#include <vector>

class CKavoPlayerVer20Ctrl;

namespace kavo::control {

class LiveControls {
public:
    void add(CKavoPlayerVer20Ctrl* control) { m_controls.push_back(control); }
    void remove(CKavoPlayerVer20Ctrl* control);
    CKavoPlayerVer20Ctrl* newest() const {
        return m_controls.empty() ? nullptr : m_controls.back();
    }
    CKavoPlayerVer20Ctrl* newestOtherThan(const CKavoPlayerVer20Ctrl* control) const;

private:
    std::vector<CKavoPlayerVer20Ctrl*> m_controls;
};

LiveControls& liveControls();

void rememberPlayerWndProc(HWND window, WNDPROC proc);
void forgetPlayerWndProc(HWND window);
// The procedure replaced on `window`, or null when no control replaced one there.
WNDPROC savedPlayerWndProc(HWND window);

} // namespace kavo::control
