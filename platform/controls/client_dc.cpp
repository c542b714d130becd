/*
 * Pairs GetDC with ReleaseDC over the object's lifetime.
 */
#include "platform/controls/client_dc.h"

namespace kavo::controls {

ClientDC::ClientDC(HWND hwnd) : m_hwnd(hwnd), m_hdc(GetDC(hwnd)) {}
ClientDC::~ClientDC() {
    ReleaseDC(m_hwnd, m_hdc);
}

} // namespace kavo::controls
