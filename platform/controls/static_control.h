#pragma once
// The "Static" window class: text left, centred or right (SS_LEFT, SS_CENTER, SS_RIGHT,
// SS_LEFTNOWORDWRAP, SS_SIMPLE) on the brush of WM_CTLCOLORSTATIC, and icons (SS_ICON: the
// text names the icon, "#N" for a number, loaded from the creating module; the static takes
// the icon's size). Statics are transparent to the mouse unless they have SS_NOTIFY.

#include "platform/win32.h"

namespace kavo::controls {

class StaticControl {
public:
    StaticControl(HWND hwnd, const CREATESTRUCT& create);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void paint(HDC hdc);

    HWND m_hwnd;
    HFONT m_font = nullptr;
    HICON m_icon = nullptr;
};

} // namespace kavo::controls
