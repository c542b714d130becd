#pragma once
// A DC of a window's client area for a scope (GetDC), released when the scope ends.

#include "platform/win32.h"

namespace kavo::controls {

class ClientDC {
public:
    explicit ClientDC(HWND hwnd);
    ~ClientDC();
    ClientDC(const ClientDC&) = delete;
    ClientDC& operator=(const ClientDC&) = delete;
    HDC get() const { return m_hdc; }

private:
    HWND m_hwnd;
    HDC m_hdc;
};

} // namespace kavo::controls
