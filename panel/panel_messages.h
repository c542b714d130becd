#pragma once
// Messages the panel's child widgets send to the panel window (SendMessage, wParam and
// lParam as noted). The same numbers mean other things on the control window.

#include "platform/win32.h"

namespace kavo::panel {

// A skinned button saw the mouse move over it; wParam 0, lParam 0.
constexpr UINT WM_PANEL_BUTTONHOVER = WM_USER + 1;
// The seek slider: wParam 1 when its thumb was pressed, 0 when the user set a position.
constexpr UINT WM_PANEL_SEEKSLIDER = WM_USER + 5;
// The volume slider: wParam as for the seek slider.
constexpr UINT WM_PANEL_VOLUMESLIDER = WM_USER + 6;
// The unit list's selection changed; wParam 0, lParam 0.
constexpr UINT WM_PANEL_UNITSELECTED = WM_USER + 7;
// A skinned edit lost the focus; wParam 0, lParam 0.
constexpr UINT WM_PANEL_EDITKILLFOCUS = WM_USER + 8;

} // namespace kavo::panel
