/*
 * Keeps two process-wide registries, the live controls in order of construction and the replaced
 * window procedures by window, each in a function-local static built on first use.
 */
#include "control/live_controls.h"

#include <algorithm>

namespace kavo::control {

namespace {

std::map<HWND, WNDPROC>& savedProcs() {
    static std::map<HWND, WNDPROC> procs;
    return procs;
}

} // namespace

// Keeps the order of the others, on which newest() depends; a control not in the list changes
// nothing.
void LiveControls::remove(CKavoPlayerVer20Ctrl* control) {
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), control), m_controls.end());
}

// Searches from the back, so with A, B, C alive, leaving out C gives B and leaving out A gives C.
CKavoPlayerVer20Ctrl* LiveControls::newestOtherThan(const CKavoPlayerVer20Ctrl* control) const {
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it)
        if (*it != control)
            return *it;
    return nullptr;
}

LiveControls& liveControls() {
    static LiveControls controls;
    return controls;
}

void rememberPlayerWndProc(HWND window, WNDPROC proc) {
    savedProcs()[window] = proc;
}

void forgetPlayerWndProc(HWND window) {
    savedProcs().erase(window);
}

// Uses find because operator[] would insert an empty entry for an unknown window.
WNDPROC savedPlayerWndProc(HWND window) {
    auto it = savedProcs().find(window);
    return it == savedProcs().end() ? nullptr : it->second;
}

} // namespace kavo::control
