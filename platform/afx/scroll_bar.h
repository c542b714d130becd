#pragma once
// CScrollBar: the type under which WM_HSCROLL and WM_VSCROLL handlers receive the control
// that scrolled (a trackbar on this platform; cast it to its own class).

#include "platform/afx/wnd.h"

class CScrollBar : public CWnd {
public:
    CScrollBar() = default;
};
